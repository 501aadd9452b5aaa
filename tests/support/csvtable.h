// The CSV the commands write, read back strictly.
#pragma once
#include <string>
#include <vector>

using Table = std::vector<std::vector<std::string>>;

// RFC 4180 as written here: quoted or bare fields, doubled quotes, LF ends;
// anything else is a test failure.
Table parseCsv(const std::string& s);

// A column by its header name.
std::string cell(const Table& t, size_t row, const std::string& name);
