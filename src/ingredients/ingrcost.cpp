#include "ingredients/ingrcost.h"

#include <string>

#include "console/numtext.h"
#include "forms/qscalc.h"

double ingredientUnitCost(double purcCost, float packCnt, float cntPerPk, float yield) {
    // The form's formula, with the values as the form puts them in.
    std::string text = doubleText(purcCost) + " / " + singleText(packCnt) + " / " +
                       singleText(cntPerPk) + " / (" + singleText(yield) + " / 100.00)";
    bool error = false;
    double v = evaluateExpression(text, error, 0); // no @TODAY in it
    return error ? 0.0 : v;
}
