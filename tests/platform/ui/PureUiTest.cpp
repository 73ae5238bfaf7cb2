// The parts of the toolkit that need no scene: scale factors, rich-text parsing, the
// text-field filter and the radial fill's outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace jk {
namespace {

// Each row is one call of ScaleFactorFor and the factor it must give. match weighs the two ratios
// of screen to reference, 0 for width alone and 1 for height alone. constant counts in the
// constant mode, and the rows of the other mode pass 1 there.
struct ScaleCase {
  const char* name;
  CanvasScaler::ScaleMode mode;
  Vector2 screen, reference;
  float match, constant, want;
};

TEST(CanvasScaler, ScaleFactorForWindowSizes) {
  using M = CanvasScaler::ScaleMode;
  // At match 0.5 the two ratios blend as a geometric mean. The row with unequal ratios tells this
  // apart from a plain average: 540/480 is 1.125 and 960/320 is 3, the square root of their
  // product is 1.8371, and the average would be 2.0625. The phone row could not show it, as its
  // ratios, 2.25 and 2.2482, are too close.
  const ScaleCase cases[] = {
      {"reference size itself", M::ScaleWithScreenSize, {480, 854}, {480, 854}, 0.5f, 1, 1.0f},
      {"phone 1080x1920", M::ScaleWithScreenSize, {1080, 1920}, {480, 854}, 0.5f, 1, 2.2491f},
      {"1280x720 window, letterboxed to 405x720", M::ScaleWithScreenSize, {405, 720}, {480, 854}, 0.5f, 1, 0.8434f},
      {"width only", M::ScaleWithScreenSize, {1080, 1920}, {480, 854}, 0, 1, 2.25f},
      {"height only", M::ScaleWithScreenSize, {1080, 1920}, {480, 854}, 1, 1, 1920.0f / 854.0f},
      // The screen manager's portrait setting: reference 480 x 320 on a 540 x 960 screen.
      {"geometric blend of unequal ratios", M::ScaleWithScreenSize, {540, 960}, {480, 320}, 0.5f, 1, 1.8371f},
      {"constant factor (dpi / 160)", M::ConstantPixelSize, {1080, 1920}, {480, 854}, 0.5f, 2.75f, 2.75f},
      {"zero reference falls back to 1", M::ScaleWithScreenSize, {1080, 1920}, {0, 854}, 0.5f, 1, 1.0f},
      {"zero constant falls back to 1", M::ConstantPixelSize, {1080, 1920}, {480, 854}, 0.5f, 0, 1.0f},
  };
  for (const ScaleCase& c : cases) {
    float got = CanvasScaler::ScaleFactorFor(c.mode, c.screen, c.reference,
                                             CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, c.match, c.constant);
    // The wanted factors are mostly written to four decimals, so an exact comparison would fail on
    // the rounding.
    EXPECT_NEAR(got, c.want, 1e-3f) << c.name;
  }
}

TEST(CanvasScaler, ExpandAndShrinkPickTheSmallerAndLargerRatio) {
  using S = CanvasScaler::ScreenMatchMode;
  // 960/480 is 2 and 960/320 is 3, so a square screen gives each mode its own answer. match is
  // passed as 0, which would mean the width ratio of 2 for both if it still counted; the 3 for
  // Shrink shows that it does not.
  auto f = [](S m) {
    return CanvasScaler::ScaleFactorFor(CanvasScaler::ScaleMode::ScaleWithScreenSize, {960, 960}, {480, 320}, m, 0, 1);
  };
  EXPECT_FLOAT_EQ(f(S::Expand), 2.0f);
  EXPECT_FLOAT_EQ(f(S::Shrink), 3.0f);
}

// ---- rich text ---------------------------------------------------------------

struct R {
  std::string text;
  const char* color = nullptr;  // "#RRGGBBAA" or null for the label's own colour
  // 0 means that no size tag is in force and the label's own size applies.
  float size = 0;
  bool bold = false;
};

::testing::AssertionResult RunsAre(const std::string& source, const std::vector<R>& want) {
  std::vector<RichTextRun> got;
  ParseRichText(source, got);
  auto describe = [](const std::vector<RichTextRun>& runs) {
    std::string s;
    for (auto& r : runs) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s%02X%02X%02X%02X size %g%s", r.hasColor ? "#" : "own ", r.color.R8(),
                    r.color.G8(), r.color.B8(), r.color.A8(), r.size, r.bold ? " bold" : "");
      // The digits printed for a run without a colour mean nothing and are skipped: "own " and
      // eight hex digits make 12 characters, so buf + 12 starts at " size". A change to the front
      // of the format string must change this offset too.
      s += "[\"" + r.text + "\" " + (r.hasColor ? buf : std::string("own") + (buf + 12)) + "] ";
    }
    return s;
  };
  // The counts are compared first and the loop ends at the first mismatch, so want[i] is not read
  // past its end.
  bool ok = got.size() == want.size();
  for (size_t i = 0; ok && i < got.size(); ++i) {
    const RichTextRun& g = got[i];
    const R& w = want[i];
    Color wc;
    bool hasColor = w.color != nullptr;
    if (hasColor) ParseTagColor(w.color, &wc);
    // Colours are compared as 8-bit channels, the precision the tags are written in, and only when
    // one is expected; otherwise wc is still its default and is not looked at.
    ok = g.text == w.text && g.hasColor == hasColor && (!hasColor || (g.color.R8() == wc.R8() && g.color.G8() == wc.G8() &&
                                                                       g.color.B8() == wc.B8() && g.color.A8() == wc.A8())) &&
         g.size == w.size && g.bold == w.bold;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "for \"" << source << "\" got " << describe(got);
}

TEST(RichText, TagsSetColourSizeAndBold) {
  EXPECT_TRUE(RunsAre("plain", {{"plain"}}));
  EXPECT_TRUE(RunsAre("", {}));
  EXPECT_TRUE(RunsAre("Purchase failed, not enough <#FFD700FF>coins</color>.",
                      {{"Purchase failed, not enough "}, {"coins", "#FFD700FF"}, {"."}}));
  // A colour written without alpha is opaque. In the short form each digit is doubled, so #0F08
  // reads as 00, FF, 00, 88.
  EXPECT_TRUE(RunsAre("<#00FF00>go</color>", {{"go", "#00FF00FF"}}));
  EXPECT_TRUE(RunsAre("<#0F08>short</color>", {{"short", "#00FF0088"}}));
  EXPECT_TRUE(RunsAre("<color=#0000FF>b</color><color=red>r</color>", {{"b", "#0000FFFF"}, {"r", "#FF0000FF"}}));
  EXPECT_TRUE(RunsAre("<color=\"yellow\">y</color>", {{"y", "#FFFF00FF"}}));
  EXPECT_TRUE(RunsAre("<size=20>big</size> small", {{"big", nullptr, 20}, {" small"}}));
  // A tag that is never closed holds to the end of the text.
  EXPECT_TRUE(RunsAre("<size=4.5>tiny", {{"tiny", nullptr, 4.5f}}));
  EXPECT_TRUE(RunsAre("<b>bold</b> <B>too</B>", {{"bold", nullptr, 0, true}, {" "}, {"too", nullptr, 0, true}}));
}

TEST(RichText, NestedTagsStackAndUnwindInOrder) {
  // A closing tag brings back the value that was in force before its opening, not the label's own:
  // the second "r" is red again after the blue ends, and only the last closing tag leaves "x"
  // plain. Bold ends by itself and leaves the colour alone.
  EXPECT_TRUE(RunsAre("<#FF0000FF>r<#0000FFFF>b<b>B</b></color>r</color>x",
                      {{"r", "#FF0000FF"}, {"b", "#0000FFFF"}, {"B", "#0000FFFF", 0, true}, {"r", "#FF0000FF"}, {"x"}}));
  EXPECT_TRUE(RunsAre("<size=30><b>a<size=10>b</size>c</b></size>",
                      {{"a", nullptr, 30, true}, {"b", nullptr, 10, true}, {"c", nullptr, 30, true}}));
  // The debug panel opens a colour and a size and never closes them.
  EXPECT_TRUE(RunsAre("<#C3C3C3FF><size=4.5>OS: x\n", {{"OS: x\n", "#C3C3C3FF", 4.5f}}));
}

TEST(RichText, BrokenOrUnknownTagsStayAsText) {
  const char* literal[] = {
      "<#GG0000>x", "<#12345>x", "<#>x", "<color=#12>x", "<color=nope>x", "<color=>x", "<size=abc>x", "<size=0>x",
      "<size=-3>x", "<size=>x", "<i>x", "<unknown>x", "</color>x", "</size>x", "</b>x", "<b", "a < b", "<", ">", "<<b>",
  };
  for (const char* s : literal) {
    std::vector<RichTextRun> got;
    ParseRichText(s, got);
    // The runs are joined before comparing, so the check does not depend on how many runs the
    // literal text is split into.
    std::string all;
    for (auto& r : got) all += r.text;
    bool styled = false;
    for (auto& r : got) styled |= r.hasColor || r.size != 0 || (r.bold && std::string(s) != "<<b>");
    if (std::string(s) == "<<b>") {
      EXPECT_EQ(all, "<") << s;  // the first '<' is text, the second opens bold
      continue;
    }
    EXPECT_EQ(all, s) << "broken markup must show as typed";
    EXPECT_FALSE(styled) << s;
  }
  // A closing tag with nothing open becomes part of the run before it, and does not stop the next
  // tag from working.
  EXPECT_TRUE(RunsAre("a</color><#FF0000FF>b", {{"a</color>"}, {"b", "#FF0000FF"}}));
}

// Each '<' once looked for its '>' to the end of the text: a megabyte of "<a" took minutes.
TEST(RichText, ManyOpeningsWithoutAClosingAreReadInOnePass) {
  // A million characters with no '>' must come back as one run. The second check puts the only '>'
  // at the very end, where it belongs to the nearest '<' alone: the earlier openings stay text and
  // "z" is still bold.
  std::string many;
  for (int i = 0; i < 500000; ++i) many += "<a";
  EXPECT_TRUE(RunsAre(many, {{many}}));
  EXPECT_TRUE(RunsAre(many + "<b>z", {{many}, {"z", nullptr, 0, true}}));
}

TEST(RichText, AbsurdNestingIsTextNotACrash) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<#FF0000FF>";
  deep += "x";
  std::vector<RichTextRun> got;
  ParseRichText(deep, got);
  // back() on an empty vector is undefined, so the test stops here if there are no runs. How many
  // of the hundred tags still count as styling is left open; the "x" must survive at the end and
  // have a colour.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().text.back(), 'x');
  EXPECT_TRUE(got.back().hasColor);
}

// ---- text field filter -----------------------------------------------------------

TEST(InputFieldFilter, IntegerFieldsKeepDigitsAndOneLeadingMinus) {
  using T = InputField::ContentType;
  struct Case {
    T type;
    const char* current;
    const char* typed;
    // Counted over the whole field, current text included; 0 means no limit.
    int limit;
    const char* want;
  };
  // Unwanted characters are dropped one at a time and the rest of the input is kept, so "1.5" in
  // an integer field gives "15". Whether a minus is allowed depends on what is already there:
  // after "-", typing "-2" loses its minus, which would not be at the front, and adds the 2.
  const Case cases[] = {
      {T::IntegerNumber, "", "42", 0, "42"},
      {T::IntegerNumber, "", "12a3", 0, "123"},
      {T::IntegerNumber, "", "-5", 0, "-5"},
      {T::IntegerNumber, "", "5-", 0, "5"},
      {T::IntegerNumber, "", "--1", 0, "-1"},
      {T::IntegerNumber, "-", "-2", 0, "-2"},
      {T::IntegerNumber, "", "1.5", 0, "15"},
      {T::IntegerNumber, "", " 3 ", 0, "3"},
      {T::IntegerNumber, "19", "999", 4, "1999"},
      {T::IntegerNumber, "", "31\n", 2, "31"},
      {T::IntegerNumber, "", "\xd9\xa3", 0, ""},  // non-ASCII digits are not digits here
      {T::Pin, "", "-12", 0, "12"},
      {T::DecimalNumber, "", "-1.2.3", 0, "-1.23"},
      {T::Alphanumeric, "", "ab-1 C", 0, "ab1C"},
      {T::Standard, "", "line\nbreak\t", 0, "linebreak"},
      {T::Standard, "", "h\xc3\xa9llo", 3, "h\xc3\xa9l"},  // the limit counts characters, not bytes
      {T::Standard, "abc", "d", 3, "abc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InputField::Append(c.type, c.current, c.typed, c.limit), c.want)
        << "type " << static_cast<int>(c.type) << " current \"" << c.current << "\" typed \"" << c.typed << "\"";
}

// ---- radial fill -------------------------------------------------------------------

TEST(ImageFill, RadialFanFollowsTheEdgeFromItsOrigin) {
  // Points lie in a unit square with (0, 0) at the bottom left. The longest outline here has six:
  // the start, four corners and the end.
  Vector2 p[8];
  auto near = [](Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; };
  // A quarter from the top, clockwise: top centre, the top-right corner, right centre.
  int n = Image::RadialFanPoints(0.25f, Image::Origin360::Top, true, p);
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(near(p[0], {0.5f, 1}));
  EXPECT_TRUE(near(p[1], {1, 1}));
  EXPECT_TRUE(near(p[2], {1, 0.5f}));
  // Half from the bottom, counter-clockwise: through the bottom-right and top-right corners.
  n = Image::RadialFanPoints(0.5f, Image::Origin360::Bottom, false, p);
  ASSERT_EQ(n, 4);
  EXPECT_TRUE(near(p[0], {0.5f, 0}));
  EXPECT_TRUE(near(p[1], {1, 0}));
  EXPECT_TRUE(near(p[2], {1, 1}));
  EXPECT_TRUE(near(p[3], {0.5f, 1}));
  // Nearly full: every corner once, ending just short of the start.
  n = Image::RadialFanPoints(0.99f, Image::Origin360::Top, true, p);
  // 0.99 of a turn is 356.4 degrees, past all four corners, so the count is the start, four
  // corners and the end.
  EXPECT_EQ(n, 6);
  EXPECT_EQ(Image::RadialFanPoints(0, Image::Origin360::Top, true, p), 0);
  // A tenth from the right, counter-clockwise: no corner yet.
  n = Image::RadialFanPoints(0.1f, Image::Origin360::Right, false, p);
  ASSERT_EQ(n, 2);
  // A tenth of a turn is 36 degrees, short of the corner at 45. The ray from the centre meets the
  // right edge at 0.5 + 0.5 * tan(36), about 0.863, so the fan is just the start and this point.
  EXPECT_TRUE(near(p[1], {1, 0.5f + 0.5f * std::tan(36 * kDeg2Rad)}));
}

}  // namespace
}  // namespace jk
