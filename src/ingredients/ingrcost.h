// An ingredient's cost per usable unit, worked out as the ingredient form's
// formula does.
#pragma once

// Purchase cost per usable unit, left to right as the form computes it
// from the stored values: a blank value counts as 0, a zero divisor gives 0.
double ingredientUnitCost(double purcCost, float packCnt, float cntPerPk, float yield);
