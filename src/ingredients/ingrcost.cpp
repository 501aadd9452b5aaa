#include "ingredients/ingrcost.h"

#include <string>

#include "console/text/numtext.h"
#include "forms/qscalc.h"
#include "storage/fields.h"

namespace {

// What the form puts into its formula for a stored value: a field left blank
// counts as 0.
std::string formulaText(double v) { return isBlankDouble(v) ? "0" : doubleText(v); }
std::string formulaText(float v) { return isBlankSingle(v) ? "0" : singleText(v); }

// UNITCOST's range in the form; a result outside it is stored as 0.
constexpr double kUnitCostLimit = 1.79769313486231E+308;

} // namespace

double ingredientUnitCost(double purcCost, float packCnt, float cntPerPk, float yield) {
    // The form's formula, with the values as the form puts them in.
    std::string text = formulaText(purcCost) + " / " + formulaText(packCnt) + " / " +
                       formulaText(cntPerPk) + " / (" + formulaText(yield) + " / 100.00)";
    bool error = false;
    double v = evaluateExpression(text, error, 0); // no @TODAY in it
    return error || v < -kUnitCostLimit || v > kUnitCostLimit ? 0.0 : v;
}
