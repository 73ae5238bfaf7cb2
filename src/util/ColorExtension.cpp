/*
 * Converts colours between 0 to 255 channels, hexadecimal text and a compiled-in table of names.
 * Text goes through TryParseHtmlString, which hands anything without a leading # to the name
 * lookup and decodes the rest digit by digit. HexToColor wraps it, adding a missing # and turning
 * failure into transparent black. ColorToHex is the way back and writes alpha even when it is
 * opaque.
 */
#include "util/ColorExtension.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace jk::ColorExtension {

namespace {

struct Named {
  const char* name;
  Color color;
};
// The list that declares the header's colour constants is expanded again here into rows, so the
// lookup and the constants cannot drift apart.
constexpr Named kNamed[] = {
#define JK_NAMED_COLOR(name, r, g, b) {#name, {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}},
#include "util/NamedColors.inc"
#undef JK_NAMED_COLOR
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast comes first because tolower is undefined for a negative char.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Color RGBToColor(int red, int green, int blue) { return RGBToColor(red, green, blue, 1.0f); }
Color RGBToColor(int red, int green, int blue, float alpha) {
  return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
          alpha};
}

bool TryParseHtmlString(std::string_view text, Color* out) {
  if (text.empty()) return false;
  if (text[0] != '#') return FindNamedColor(text, out);
  std::string_view digits = text.substr(1);
  size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int v[8];
  for (size_t i = 0; i < n; ++i)
    if ((v[i] = HexDigit(digits[i])) < 0) return false;
  // Alpha starts at 255, so the three and six digit forms come out opaque.
  int channel[4] = {0, 0, 0, 255};
  bool shortForm = n <= 4;
  size_t count = shortForm ? n : n / 2;
  // A short digit is doubled, which is times 17: F80 gives 255, 136, 0. Long digits pair up, so 80
  // is 8 * 16 + 0 = 128.
  for (size_t c = 0; c < count; ++c)
    channel[c] = shortForm ? v[c] * 17 : v[2 * c] * 16 + v[2 * c + 1];
  *out = {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
  return true;
}

Color HexToColor(std::string_view hex) {
  std::string text(hex);
  // A colour name such as red becomes #red here and fails on its first digit.
  if (text.find('#') == std::string::npos) text.insert(0, "#");
  Color c;
  if (!TryParseHtmlString(text, &c) || text[0] != '#') return {0, 0, 0, 0};
  return c;
}

Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

std::string ColorToHex(Color color) {
  auto to8 = [](float v) {
    float scaled = std::nearbyint(v * 255.0f);  // the default rounding mode sends halves to even
    // Out-of-range channels are clamped to keep two digits each; 0.5 scales to 127.5, rounds to
    // 128 and prints as 80.
    return static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
  };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", to8(color.r), to8(color.g), to8(color.b), to8(color.a));
  return buf;
}

bool FindNamedColor(std::string_view name, Color* out) {
  for (const Named& n : kNamed)
    if (IEquals(n.name, name)) {
      *out = n.color;
      return true;
    }
  return false;
}

int NamedColorCount() { return static_cast<int>(std::size(kNamed)); }

}  // namespace jk::ColorExtension
