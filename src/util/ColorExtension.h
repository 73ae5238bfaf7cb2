#pragma once
// Colours from and to numbers and hexadecimal text, and the table of named colours.
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace jk::ColorExtension {

Color RGBToColor(int red, int green, int blue);
Color RGBToColor(int red, int green, int blue, float alpha);
// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" ("#" optional); anything else is (0, 0, 0, 0).
Color HexToColor(std::string_view hex);
// Parses an HTML colour text strictly: false and no change on failure.
bool TryParseHtmlString(std::string_view text, Color* out);
Color WithAlpha(Color color, float alpha);
// RRGGBBAA, upper case, halves rounded to even.
std::string ColorToHex(Color color);

#define JK_NAMED_COLOR(name, r, g, b) inline constexpr Color name{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
#include "util/NamedColors.inc"
#undef JK_NAMED_COLOR

// Named colour by its member name ("Olivedrab"), case-insensitive; false when unknown.
bool FindNamedColor(std::string_view name, Color* out);
int NamedColorCount();

}  // namespace jk::ColorExtension
