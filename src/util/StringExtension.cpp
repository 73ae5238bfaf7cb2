/*
 * Cleans, cuts and reverses UTF-8 text, returning new strings. Functions that care about
 * characters walk the text with Decode and step by the length it reports, which is at least 1, so
 * the walks end even on broken input. The cutting functions search by bytes and leave the cut to
 * CutAt.
 */
#include "util/StringExtension.h"

#include <vector>

namespace jk::StringExtension {

namespace {

// One code point and the bytes it took; a broken sequence counts as one byte.
struct CodePoint {
  char32_t value;
  size_t length;
};

CodePoint Decode(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length; 0 marks a byte that cannot start a sequence.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {b, 1};
  char32_t v = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {b, 1};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    v = (v << 6) | (c & 0x3F);
  }
  return {v, n};
}

bool IsWhiteSpace(char32_t c) {
  if (c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string CutAt(std::string_view str, std::string_view input, size_t i, bool keepFront) {
  // Searching for an empty text does find a position, 0 from the front or the length from the
  // back, so it needs its own test.
  if (i == std::string_view::npos || i == 0 || input.empty()) return std::string(str);
  // The match stays with the front part and is dropped from the back part. Cutting a-b-c at the
  // first dash gives a- or b-c, at the last a-b- or c.
  if (keepFront) return std::string(str.substr(0, i + input.size()));
  return std::string(str.substr(i + input.size()));
}

}  // namespace

std::string RemoveWhiteSpaces(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (size_t i = 0; i < str.size();) {
    CodePoint cp = Decode(str, i);
    if (!IsWhiteSpace(cp.value)) out.append(str.substr(i, cp.length));
    i += cp.length;
  }
  return out;
}

std::string RemoveSpecialCharacters(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  // Going by bytes is enough, since bytes of longer UTF-8 sequences are 0x80 or above.
  for (char c : str)
    if (c != '\n' && c != '\r' && c != '\t') out.push_back(c);
  return out;
}

std::string ConvertMultipleSpacesToSingleSpace(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  bool inRun = false;
  for (size_t i = 0; i < str.size();) {
    CodePoint cp = Decode(str, i);
    if (IsWhiteSpace(cp.value)) {
      // A lone tab or wide space becomes a plain space too, and runs at either end leave one.
      if (!inRun) out.push_back(' ');
      inRun = true;
    } else {
      out.append(str.substr(i, cp.length));
      inRun = false;
    }
    i += cp.length;
  }
  return out;
}

std::string RemoveEverythingAfterFirst(std::string_view str, std::string_view input) {
  return CutAt(str, input, str.find(input), true);
}
std::string RemoveEverythingBeforeFirst(std::string_view str, std::string_view input) {
  return CutAt(str, input, str.find(input), false);
}
std::string RemoveEverythingAfterLast(std::string_view str, std::string_view input) {
  return CutAt(str, input, str.rfind(input), true);
}
std::string RemoveEverythingBeforeLast(std::string_view str, std::string_view input) {
  return CutAt(str, input, str.rfind(input), false);
}

std::string TruncateAfterIndex(std::string_view str, int index) {
  if (index < 0) return std::string(str);
  // The index is that of the last character kept: 2 on hello gives hel. Widening before the
  // addition keeps the largest int from overflowing.
  size_t keep = static_cast<size_t>(index) + 1, count = 0, i = 0;
  while (i < str.size() && count < keep) {
    i += Decode(str, i).length;
    ++count;
  }
  if (i >= str.size()) return std::string(str);  // index + 1 is not less than the length
  return std::string(str.substr(0, i));
}

std::string Reverse(std::string_view str) {
  std::vector<std::string_view> parts;
  for (size_t i = 0; i < str.size();) {
    size_t n = Decode(str, i).length;
    // Whole code points are moved, so their bytes stay in order; a combining mark ends up before
    // its base letter.
    parts.push_back(str.substr(i, n));
    i += n;
  }
  std::string out;
  out.reserve(str.size());
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.append(*it);
  return out;
}

bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }

}  // namespace jk::StringExtension
