#pragma once
// Cutting and cleaning texts. The save digest and the exception log depend on the exact
// cutting rules, so they stay as they are even where another rule might look tidier.
// Texts are UTF-8; "character" means a code point.
#include <string>
#include <string_view>

namespace jk::StringExtension {

std::string RemoveWhiteSpaces(std::string_view str);
// Only line feeds, carriage returns and tabs; spaces stay.
std::string RemoveSpecialCharacters(std::string_view str);
std::string ConvertMultipleSpacesToSingleSpace(std::string_view str);

// An occurrence at position 0 counts as none: the text comes back unchanged.
std::string RemoveEverythingAfterFirst(std::string_view str, std::string_view input);
std::string RemoveEverythingBeforeFirst(std::string_view str, std::string_view input);
std::string RemoveEverythingAfterLast(std::string_view str, std::string_view input);
std::string RemoveEverythingBeforeLast(std::string_view str, std::string_view input);

std::string TruncateAfterIndex(std::string_view str, int index);
std::string Reverse(std::string_view str);
bool IsNullOrEmpty(const std::string* str);
inline bool IsNullOrEmpty(std::string_view str) { return str.empty(); }

}  // namespace jk::StringExtension
