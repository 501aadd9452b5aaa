// Form definition texts: loading, then every field loaded from and stored to
// a record made of the same bytes, and every field's dependents recalculated.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "forms/conversions.h"
#include "forms/formload.h"
#include "forms/qscalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessBackend backend; // redrawing writes to the console grid
    Console con(backend);
    std::string text(reinterpret_cast<const char*>(data), size);
    // An odd first byte patches the ingredient form's text instead, so that
    // most runs load a real form with odd values in it.
    if (size >= 3 && (data[0] & 1)) {
        std::string base(formDefinitionText("ingredient"));
        size_t at = (static_cast<size_t>(data[1]) << 8 | data[2]) % base.size();
        base.replace(at, std::min(size - 3, base.size() - at), text.substr(3));
        text = base;
    }
    FieldTable table;
    FieldValues values;
    if (!loadForm(text, table, values)) {
        if (!table.empty() || values.rows() != 0) __builtin_trap();
        return 0;
    }
    if (table.size() != values.rows()) __builtin_trap();
    std::string record = text;
    record.resize(static_cast<size_t>(recordLength(table)), ' ');
    values.record() = record;
    loadFieldsFromRecord(1, 0, values, table);
    FormState state;
    for (size_t i = 1; i < table.size(); ++i) {
        storeFieldToRecord(static_cast<int>(i), values, table);
        recalculateDependents(con, state, static_cast<int>(i), values, table);
    }
    redisplayFields(con, 1, 0, values, table);
    if (values.record().size() != record.size()) __builtin_trap();
    return 0;
}
