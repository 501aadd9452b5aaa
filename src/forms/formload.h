// Form definition texts: comma-separated values (numbers, "D" exponents
// allowed, texts in double quotes): the header row and N field rows of 17
// columns each, then N+1 help texts, then N+1 formulas. Single quotes in help
// texts and formulas stand for double quotes.
#pragma once
#include <string_view>

#include "forms/formdefs.h"

// Largest field count a definition text may give.
constexpr int kMaxFormFields = 2000;

// Fills table and values from a definition text and tokenises the formulas.
// False, with both tables emptied, when the text is no complete definition.
bool loadForm(std::string_view text, FieldTable& table, FieldValues& values);

// The definition text built into the program under name ("ingredient");
// "" for a name it does not have.
std::string_view formDefinitionText(std::string_view name);
