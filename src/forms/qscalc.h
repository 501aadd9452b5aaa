// Calculated fields: formulas prepared against a field table, recalculation
// of the fields that depend on a changed one, and the arithmetic evaluator.
#pragma once
#include <string>

#include "forms/formdefs.h"
#include "forms/formstate.h"

struct Console;

// Width of a field token ("F", a space, the row number, blanks).
constexpr size_t kFieldTokenWidth = 23;
std::string fieldToken(int row);

// Replaces every whole-word, case-sensitive occurrence of a field name in
// formula by that field's token, rows 1..lastFieldIndex in order.
void tokenizeFormula(std::string& formula, const FieldTable& table);

// After field `changed` was stored into the record: recomputes every field
// whose formula mentions it, stores and redraws it (redrawing only fields of
// the section state.base), and then the fields that depend on that one.
void recalculateDependents(Console& con, FormState& state, int changed, FieldValues& values,
                           const FieldTable& table);

// Evaluates an arithmetic expression: numbers (with "D"/"E" exponents),
// ^ * / \ MOD + - = > < AND OR, parentheses, "!" factorials, the constants
// PI, e and @TODAY and the functions ARCSINH .. NOT. On an error the result is
// 0, error is set and text comes back with "%" put in front. @TODAY stands
// for the day number today.
double evaluateExpression(std::string& text, bool& error, int today);

// Today's day number as @TODAY gives it: read from the console clock the
// first time a form's formulas run on that console, and kept for the run.
int evaluatorToday(Console& con);
