// The user's locale as far as text goes: its character set, and messages
// put into it.
#pragma once
#include <string>
#include <string_view>

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), as nl_langinfo gives it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968".
// The program's own locale is not changed.
std::string localeCodeset();
bool isUtf8Codeset(std::string_view codeset);

// UTF-8 text in that character set. Characters it lacks become a plain
// look-alike ("n" for n tilde) or "?"; bytes that are no UTF-8 (a file name
// already in the locale's encoding) pass as they are.
std::string utf8ForLocale(std::string_view utf8, const std::string& codeset);
