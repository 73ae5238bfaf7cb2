/*
 * Checks the string, colour and vector helpers with fixed inputs and their exact results. The
 * cases concentrate on the edges: a separator at the start or missing, an index past the end,
 * colour channels out of range and malformed hex texts. No state is shared between the tests, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "util/ColorExtension.h"
#include "util/StringExtension.h"
#include "util/VectorExtension.h"

namespace jk {
namespace {

using namespace StringExtension;

TEST(StringExtension, CuttingRulesOnCommas) {
  struct Case { const char* text; std::string afterFirst, beforeFirst, afterLast, beforeLast; };
  // Cutting after a separator keeps it and cutting before one drops it: "a,b,c" gives "a," and
  // "b,c" at the first comma. When no cut applies the text comes back whole.
  const Case cases[] = {
      {"a,b,c", "a,", "b,c", "a,b,", "c"},
      {",xyz", ",xyz", ",xyz", ",xyz", ",xyz"},  // an occurrence at position 0 counts as none
      {"abc", "abc", "abc", "abc", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveEverythingAfterFirst(c.text, ","), c.afterFirst) << c.text;
    EXPECT_EQ(RemoveEverythingBeforeFirst(c.text, ","), c.beforeFirst) << c.text;
    EXPECT_EQ(RemoveEverythingAfterLast(c.text, ","), c.afterLast) << c.text;
    EXPECT_EQ(RemoveEverythingBeforeLast(c.text, ","), c.beforeLast) << c.text;
  }
  // The save digest keeps the text through the last field name.
  EXPECT_EQ(RemoveEverythingAfterLast("{\"a\":1,\"HashOfContents\":\"9f\"}", "HashOfContents"),
            "{\"a\":1,\"HashOfContents");
}

TEST(StringExtension, CleaningAndTruncating) {
  EXPECT_EQ(RemoveWhiteSpaces(" ab c\t\n"), "abc");
  // Unlike the whitespace removal above, this keeps the spaces and drops the tab and the newline.
  EXPECT_EQ(RemoveSpecialCharacters(" ab c\t\n"), " ab c");
  EXPECT_EQ(ConvertMultipleSpacesToSingleSpace("a \t b"), "a b");
  EXPECT_EQ(ConvertMultipleSpacesToSingleSpace("a\nb"), "a b");
  // The no-break space, the ideographic space and the next-line character count as whitespace too,
  // although each takes several bytes in UTF-8.
  EXPECT_EQ(RemoveWhiteSpaces("x\u00A0y\u3000z\u0085"), "xyz");
  // The character at the index is kept, so index 2 leaves three characters; an index past the end
  // leaves the text as it is.
  EXPECT_EQ(TruncateAfterIndex("abcdef", 2), "abc");
  EXPECT_EQ(TruncateAfterIndex("abcdef", 5), "abcdef");
  EXPECT_EQ(TruncateAfterIndex("abcdef", 9), "abcdef");
  // Reversal goes by whole characters. Turning the bytes around would break the two-byte accented
  // letter.
  EXPECT_EQ(Reverse("ab\u00E9"), "\u00E9ba");
  EXPECT_TRUE(IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
  EXPECT_TRUE(IsNullOrEmpty(std::string_view{}));
}

TEST(ColorExtension, HexTextsBothWays) {
  EXPECT_EQ(ColorExtension::ColorToHex({1, 0.5f, 0, 1}), "FF8000FF");  // 127.5 goes to the even 128
  EXPECT_EQ(ColorExtension::ColorToHex({1, 1, 1, 1}), "FFFFFFFF");
  EXPECT_EQ(ColorExtension::ColorToHex({2, -1, 0.5f / 255.0f, 0}), "FF000000");  // clamped; 0.5 goes to 0
  struct Case { const char* text; Color want; };
  // Short forms double each digit, so the 8 in "f008" becomes 88, which is 136. Without alpha
  // digits the colour is opaque, and the leading # is optional. Five digits or letters outside the
  // hex range give zero in all four channels, alpha included.
  const Case cases[] = {
      {"F00", {1, 0, 0, 1}},
      {"1F2428", {31 / 255.0f, 36 / 255.0f, 40 / 255.0f, 1}},
      {"#57FF6DFF", {87 / 255.0f, 1, 109 / 255.0f, 1}},
      {"f008", {1, 0, 0, 136 / 255.0f}},
      {"zz", {0, 0, 0, 0}},
      {"#12345", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Color got = ColorExtension::HexToColor(c.text);
    EXPECT_NEAR(got.r, c.want.r, 1e-6) << c.text;
    EXPECT_NEAR(got.g, c.want.g, 1e-6) << c.text;
    EXPECT_NEAR(got.b, c.want.b, 1e-6) << c.text;
    EXPECT_NEAR(got.a, c.want.a, 1e-6) << c.text;
  }
}

TEST(ColorExtension, NamedTableHasTheStandardValues) {
  EXPECT_EQ(ColorExtension::NamedColorCount(), 140);
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::AliceBlue), "F0F8FFFF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Olivedrab), "6B8E23FF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::YellowGreen), "9ACD32FF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::LightGoldenodYellow), "FAFAD2FF");
  // The web values, not the X11 ones, where the two differ.
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Gray), "808080FF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Green), "008000FF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Maroon), "800000FF");
  EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Purple), "800080FF");
  Color c;
  EXPECT_FALSE(ColorExtension::FindNamedColor("Grey", &c));
  // The table entry is Red, so the lookup ignores case; the spelling "Grey" is still not found.
  EXPECT_TRUE(ColorExtension::FindNamedColor("red", &c));
  EXPECT_EQ(c, ColorExtension::Red);
}

TEST(VectorExtension, ReplacesOnlyTheNamedComponents) {
  constexpr Vector3 in{1, 2, 3};
  // The new values are taken in the order of the letters in the name, and the remaining component
  // comes from the input.
  EXPECT_EQ(Vector3Extension::NewXZ(in, 7, 9), (Vector3{7, 2, 9}));
  EXPECT_EQ(Vector3Extension::NewYZ(in, 7, 9), (Vector3{1, 7, 9}));
  EXPECT_EQ(Vector3Extension::NewXY(in, 7, 9), (Vector3{7, 9, 3}));
  EXPECT_EQ(in, (Vector3{1, 2, 3}));
  EXPECT_EQ(Vector2Extension::ToVector3({4, 5}), (Vector3{4, 5, 0}));
  EXPECT_EQ(Vector3Extension::back, (Vector3{0, 0, -1}));
}

}  // namespace
}  // namespace jk
