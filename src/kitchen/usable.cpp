/*
 * Sorts a stored number into usable, permitted blank or damage against the range table, and turns
 * whatever cannot be computed with into 0.
 */
#include "kitchen/usable.h"

#include "storage/fields.h"

bool damagedNumber(double v, StoredNumber field) {
    const NumberRange& r = rangeOf(field);
    const bool blank = r.single ? isBlankSingle(float(v)) : isBlankDouble(v);
    return !usableNumber(v, field) && !(r.blankAllowed && blank);
}

double usableOrZero(double v, StoredNumber field) { return usableNumber(v, field) ? v : 0; }

float usableOrZero(float v, StoredNumber field) { return usableNumber(v, field) ? v : 0; }
