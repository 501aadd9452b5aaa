/*
 * Splits CSV text into rows of fields in one pass, noting malformed spots through gtest
 * expectations without stopping the scan, and looks up values by the header names in the first
 * row, which must therefore exist.
 */
#include "support/csvtable.h"

#include <gtest/gtest.h>

Table parseCsv(const std::string& s) {
    Table t;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            // A doubled quote stands for one, so "a""b" gives a"b; skipping the second keeps it
            // from closing the field.
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty() && !wasQuoted) << "quote inside a field at " << i;
            quoted = wasQuoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(field);
            field.clear();
            wasQuoted = false;
            if (c == '\n') {
                t.push_back(row);
                row.clear();
            }
        } else {
            EXPECT_NE(c, '\r') << "CR in the output";
            EXPECT_FALSE(wasQuoted) << "text after a closing quote at " << i;
            field += c;
        }
    }
    // Only a line end stores a row, so text after the last one is reported and left out of the
    // table.
    EXPECT_TRUE(row.empty() && field.empty() && !quoted) << "output does not end with a line end";
    for (const auto& r : t) EXPECT_EQ(r.size(), t[0].size()) << "ragged row";
    return t;
}

std::string cell(const Table& t, size_t row, const std::string& name) {
    for (size_t c = 0; c < t[0].size(); ++c)
        if (t[0][c] == name) return t[row][c];
    ADD_FAILURE() << "no column " << name;
    return "";
}
