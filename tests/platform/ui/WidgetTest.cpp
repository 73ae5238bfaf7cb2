/*
 * Exercises the slider, toggle, drop-down, layout groups, content fitter and text label on the
 * fixture's 480 x 854 canvas. Builder functions assemble a widget from plain rectangles; the tests
 * then act on it through its setters or through simulated finger input, and read back values,
 * listener calls and screen rectangles. Expected positions are plain arithmetic on the sizes
 * given, because one canvas unit is one pixel and y grows upwards, so yMax() is a top edge. Layout
 * groups place their children during canvas->Rebuild(), so those tests rebuild after each change
 * before reading a rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace jk::uitest {
namespace {

// ---- slider --------------------------------------------------------------------------

struct SliderParts {
  // Borrowed pointers: the components belong to game objects parented under the test's canvas, so
  // they must not be used after teardown.
  Slider* slider;
  RectTransform* fill;
  RectTransform* handle;
};

// A 200-wide slider at x 100..300, y 100..120, handle area the same.
SliderParts MakeSlider(UiTest& t) {
  Image& bg = t.ImageBox("Slider", t.root->transform(), 100, 100, 200, 20);
  RectTransform& fillArea = t.Rect("Fill Area", bg.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Both x anchors start at 0 and the size delta is 0, so the fill has no width of its own: its
  // width is just the span between its anchors, which the slider widens by moving AnchorMax().x.
  RectTransform& fill = t.Rect("Fill", fillArea.transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& area = t.Rect("Handle Slide Area", bg.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& handle = t.ImageBox("Handle", area.transform(), 0, 0, 20, 20);
  // With a centred pivot and a zero anchored position, the handle's middle sits on its anchor. The
  // tests rely on this to turn a value into a screen x: 0.25 gives 100 + 0.25 * 200 = 150.
  handle.rectTransform().SetPivot({0.5f, 0.5f});
  auto& s = bg.gameObject().AddComponent<Slider>();
  s.SetFillRect(&fill);
  s.SetHandleRect(&handle.rectTransform());
  return {&s, &fill, &handle.rectTransform()};
}

// Four setter calls give two events: the repeated 0.25 is no change, 7 is reported as the clamped
// 1, and the silent setter moves the visuals without calling the listener.
TEST_F(UiTest, SliderValueFromCodeFiresOnlyOnChangeAndMovesFillAndHandle) {
  SliderParts p = MakeSlider(*this);
  std::vector<float> seen;
  p.slider->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
  p.slider->SetValue(0.25f);
  p.slider->SetValue(0.25f);
  p.slider->SetValue(7);  // clamped to the top
  p.slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_FLOAT_EQ(p.slider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(p.fill->AnchorMax().x, 0.5f);
  EXPECT_FLOAT_EQ(p.handle->AnchorMin().x, 0.5f);
  canvas->Rebuild();
  // Half of the 200-wide track past its left edge at 100 gives 200.
  EXPECT_NEAR(p.handle->ScreenBounds().center().x, 200, 1e-3f);

  p.slider->SetMinValue(0);
  p.slider->SetMaxValue(10);
  p.slider->SetWholeNumbers(true);
  // With whole numbers on, 3.4 rounds to 3 before it is stored, and the normalized value follows
  // from the rounded one: (3 - 0) / (10 - 0) = 0.3.
  p.slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(p.slider->Value(), 3);
  EXPECT_FLOAT_EQ(p.slider->NormalizedValue(), 0.3f);
}

// Covers two kinds of press: one on the bare track, which moves the value to the finger, and one
// on the handle, which remembers how far from the handle's centre the finger landed.
TEST_F(UiTest, SliderFollowsTapsAndDragsWithoutAThreshold) {
  SliderParts p = MakeSlider(*this);
  // (150 - 100) / 200 = 0.25.
  Tap({150, 110});  // a quarter along the track: the value jumps there
  EXPECT_NEAR(p.slider->Value(), 0.25f, 1e-4f);
  canvas->Rebuild();
  // Grabbing the handle off-centre keeps the grip: no jump, then it follows the finger.
  Down({155, 110});
  // The handle is 20 wide and centred at 150, so it spans 140..160 and the press at 155 lands on
  // it, 5 to the right of its centre.
  EXPECT_NEAR(p.slider->Value(), 0.25f, 1e-4f);
  MoveTo({158, 110});  // below the drag threshold, and still it moves
  // The grip offset of 5 is taken off the finger's x: (158 - 5 - 100) / 200 = 0.265. Without it
  // the value would be 0.29.
  EXPECT_NEAR(p.slider->Value(), 0.265f, 1e-4f);
  MoveTo({255, 110});
  Up({255, 110});
  // The same offset still holds at the end of the drag: (255 - 5 - 100) / 200 = 0.75.
  EXPECT_NEAR(p.slider->Value(), 0.75f, 1e-4f);
  p.slider->SetInteractable(false);
  // On an interactable slider this tap would give (110 - 100) / 200 = 0.05, far enough from 0.75
  // to show that it was ignored.
  Tap({110, 110});
  EXPECT_NEAR(p.slider->Value(), 0.75f, 1e-4f);
}

// ---- toggle ----------------------------------------------------------------------------

TEST_F(UiTest, ToggleFlipsOnTapAndShowsItsMarkOnlyWhenOn) {
  // The mark covers the same area as its parent, so the tap at (30, 15) lands on both; the toggle
  // on the parent must still receive it.
  Image& bg = ImageBox("Toggle", root->transform(), 0, 0, 60, 30);
  Image& mark = ImageBox("Checkmark", bg.transform(), 0, 0, 60, 30);
  auto& t = bg.gameObject().AddComponent<Toggle>();
  t.SetGraphic(&mark);
  std::vector<bool> seen;
  t.OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });
  // No value has been set yet, so this pins the starting state: a new toggle is on, and its mark
  // is already visible.
  EXPECT_TRUE(t.IsOn());
  EXPECT_EQ(mark.CanvasTint().a, 1);
  Tap({30, 15});
  EXPECT_FALSE(t.IsOn());
  EXPECT_EQ(mark.CanvasTint().a, 0);
  t.SetIsOn(true);
  t.SetIsOn(true);
  t.SetIsOnWithoutNotify(false);
  // The tap reports false and the first SetIsOn(true) reports true. The second one changes nothing
  // and the silent setter does not notify, yet the mark's alpha below still follows the silent
  // change to off.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(mark.CanvasTint().a, 0);
}

// ---- drop-down ---------------------------------------------------------------------------

Dropdown& MakeDropdown(UiTest& t) {
  // The field covers x 100..300 and y 600..640, which is why the tests open it with a tap at (200,
  // 620).
  Image& bg = t.ImageBox("Month", t.root->transform(), 100, 600, 200, 40);
  RectTransform& label = t.Rect("Label", bg.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text& caption = label.gameObject().AddComponent<Text>();
  auto& d = bg.gameObject().AddComponent<Dropdown>();
  d.SetCaptionText(&caption);
  d.Style().itemHeight = 30;
  // Four rows of 30 need 120, well under this limit, so this list does not scroll.
  d.Style().maxHeight = 300;
  d.AddOptions({"January", "February", "March", "April"});
  return d;
}

TEST_F(UiTest, DropdownListOpensOnTopAndClosesOnChoice) {
  Dropdown& d = MakeDropdown(*this);
  // It covers y 400..600, the area where the list opens. A list drawn merely as a child of the
  // field would end up behind this image, and the tap on the third row would hit the image
  // instead.
  ImageBox("Later", root->transform(), 0, 400, 480, 200);  // drawn after the drop-down, under its list
  std::vector<int> seen;
  d.OnValueChanged().AddListener([&](int v) { seen.push_back(v); });
  // No value was chosen, so adding the options alone must have filled the caption with the first
  // of them.
  EXPECT_EQ(d.CaptionText()->GetText(), "January");
  Tap({200, 620});
  ASSERT_TRUE(d.IsExpanded());
  // The list hangs below the drop-down, inside a 6-unit edge: item i at 594 - 30 (i + 1) .. 594 - 30 i.
  RectTransform* third = d.ItemRect(2);
  ASSERT_NE(third, nullptr);
  // Row 2 spans 594 - 90 = 504 up to 594 - 60 = 534, so the tap at y 525 below falls inside it.
  EXPECT_NEAR(third->ScreenBounds().yMax(), 534, 1e-3f);
  Tap({200, 525});
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.Value(), 2);
  EXPECT_EQ(d.CaptionText()->GetText(), "March");
  // Opening the list reports nothing; only the choice does, and once.
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(UiTest, DropdownTapOutsideClosesWithoutChoosingOrReachingWhatIsBelow) {
  Dropdown& d = MakeDropdown(*this);
  // The button lies at y 0..100, far below the four rows of the list, so the tap at (200, 50) is
  // outside the list but squarely on the button.
  Image& other = ImageBox("Other", root->transform(), 0, 0, 480, 100);
  auto& button = other.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  Tap({200, 620});
  ASSERT_TRUE(d.IsExpanded());
  Tap({200, 50});
  EXPECT_FALSE(d.IsExpanded());
  // Closing this way keeps the earlier choice, here the initial option 0.
  EXPECT_EQ(d.Value(), 0);
  EXPECT_EQ(clicks, 0) << "the outside tap only closes the list";
  d.SetValue(9);  // clamped to the last option
  EXPECT_EQ(d.Value(), 3);
}

// Twelve months in 30-unit rows, with fades to show: a list longer than any window here.
Dropdown& MakeLongDropdown(UiTest& t, float x, float y, float width) {
  // Static because the style takes the sprite's address, which has to stay valid after this
  // function returns.
  static Sprite fade;  // a stand-in picture: only whether each fade is on matters here
  Image& bg = t.ImageBox("Month", t.root->transform(), x, y, width, 40);
  auto& d = bg.gameObject().AddComponent<Dropdown>();
  d.Style().itemHeight = 30;
  d.Style().fadeTop = &fade;
  d.Style().fadeBottom = &fade;
  d.AddOptions({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                "November", "December"});
  return d;
}

// Measures the whole panel with its edges, not just the window onto the rows; that inner part is
// Viewport(). Call it while the list is open, as it goes through the list's scroll rect.
jk::Rect ListBounds(const Dropdown& d) { return d.ListScrollRect()->GetComponent<RectTransform>()->ScreenBounds(); }

TEST_F(UiTest, DropdownLongListCutsARowAndShowsWhereItIsScrolled) {
  Dropdown& d = MakeLongDropdown(*this, 100, 600, 200);
  // A limit that falls exactly on a row's edge would give no hint that more rows follow, hence the
  // trim: 180 / 30 = 6 rows becomes 5.5 rows, or 165.
  d.Style().maxHeight = 180;  // six whole rows: trimmed to five and a half so one is cut
  d.Show();
  ASSERT_TRUE(d.IsExpanded());
  ScrollRect& scroll = *d.ListScrollRect();
  // The 12 is the 6-unit edge at the top plus the one at the bottom; the height limit applies to
  // the rows' window alone.
  EXPECT_NEAR(ListBounds(d).height, 165 + 12, 1e-3f) << "five and a half rows inside the panel's edges";
  ASSERT_NE(d.ScrollHandle(), nullptr);
  ASSERT_NE(d.FadeTop(), nullptr);
  ASSERT_NE(d.FadeBottom(), nullptr);
  // The type is written jk::Rect because inside a UiTest the bare name Rect finds the fixture's
  // method.
  jk::Rect track = d.ScrollHandle()->ParentRectTransform()->ScreenBounds();

  struct Case {
    const char* where;
    float normalized;  // of the list's scroll, 1 at the top
    bool fadeTop, fadeBottom;
  };
  // A fade is on exactly when rows are hidden on its side, so halfway is the one position that
  // shows both.
  for (const Case& c : {Case{"at the top", 1, false, true}, Case{"halfway", 0.5f, true, true},
                        Case{"at the end", 0, true, false}}) {
    scroll.SetVerticalNormalizedPosition(c.normalized);
    scroll.StepMotion(0);
    canvas->Rebuild();
    jk::Rect handle = d.ScrollHandle()->ScreenBounds();
    // Twelve rows of 30 make 360, of which 165 are visible, so the handle takes about 46% of the
    // track.
    EXPECT_NEAR(handle.height, track.height * 165 / 360, 0.5f) << c.where << ": the window's share of the list";
    // The handle's top travels from the track's top (list at its start) to where its bottom meets the track's.
    float along = (track.yMax() - handle.yMax()) / (track.height - handle.height);
    // The result is 0 with the handle at the top of its travel and 1 at the bottom, the reverse of
    // the scroll's own scale, hence the 1 - normalized.
    EXPECT_NEAR(along, 1 - c.normalized, 1e-3f) << c.where;
    EXPECT_EQ(d.FadeTop()->Enabled(), c.fadeTop) << c.where;
    EXPECT_EQ(d.FadeBottom()->Enabled(), c.fadeBottom) << c.where;
  }
  d.Hide();
  // Hiding the list also clears the pointers to its parts, so fetch them again after each opening.
  EXPECT_EQ(d.ScrollHandle(), nullptr);

  // A list that fits shows none of this.
  Dropdown& shortList = MakeDropdown(*this);
  shortList.Show();
  EXPECT_EQ(shortList.ScrollHandle(), nullptr);
  EXPECT_EQ(shortList.FadeTop(), nullptr);
}

TEST_F(UiTest, DropdownListOpensWithTheChoiceWholeAndTheCutRowLast) {
  Dropdown& d = MakeLongDropdown(*this, 100, 600, 200);
  // 200 / 30 leaves a partial seventh row already, so no trimming is needed.
  d.Style().maxHeight = 200;  // six and two-thirds rows: kept
  // Unscrolled, the window shows 0..200 of the content, while row 6 spans 180..210 and would be
  // cut. The list therefore has to open already scrolled.
  d.SetValueWithoutNotify(6);
  d.Show();
  jk::Rect view = d.ListScrollRect()->Viewport()->ScreenBounds();
  EXPECT_NEAR(view.height, 200, 1e-3f);
  // The window's top lies on a row's edge, so the cut row is the bottom one.
  float offset = view.yMax() - d.ItemRect(0)->ScreenBounds().yMax();
  // The offset is how far the content has moved up, and it must be a multiple of 30. At 30, for
  // example, the window shows 30..230: row 6 is whole and the partial row is at the bottom.
  EXPECT_NEAR(std::fmod(offset, 30.0f), 0, 1e-3f) << offset;
  jk::Rect chosen = d.ItemRect(6)->ScreenBounds();
  EXPECT_GE(chosen.y, view.y - 1e-3f);
  EXPECT_LE(chosen.yMax(), view.yMax() + 1e-3f);
}

TEST_F(UiTest, DropdownOnAShrunkenPanelOpensAListShrunkAlike) {
  RectTransform& panel = Box("Panel", root->transform(), 0, 0, 480, 854);
  // The panel's pivot and position are both at the screen's origin, so halving its scale halves
  // every coordinate inside it: the field appears at x 50..150, y 500..520.
  panel.SetLocalScale({0.5f, 0.5f, 1});
  Image& bg = ImageBox("Month", panel.transform(), 100, 1000, 200, 40);
  auto& d = bg.gameObject().AddComponent<Dropdown>();
  d.Style().itemHeight = 30;
  d.AddOptions({"January", "February", "March"});
  canvas->Rebuild();
  d.Show();
  ASSERT_TRUE(d.IsExpanded());
  jk::Rect field = bg.rectTransform().ScreenBounds();
  jk::Rect list = ListBounds(d);
  // The list lives on its own canvas, outside the shrunken panel, so it does not inherit the scale
  // and has to take it over from the field.
  EXPECT_NEAR(list.width, field.width, 1e-3f);
  EXPECT_NEAR(list.x, field.x, 1e-3f);
  EXPECT_NEAR(list.yMax(), field.y, 1e-3f) << "hanging from the field's bottom";
  // A 30-unit row at half scale.
  EXPECT_NEAR(d.ItemRect(0)->ScreenBounds().height, 15, 1e-3f);
}

TEST_F(UiTest, DropdownListStaysInsideTheScreensMarginsAndTakesTheRoomierSide) {
  struct Case {
    const char* where;
    float x, y, width;
    bool above;
  };
  // The screen is 480 x 854; every list wants 12 rows of 30 but the room may be less.
  for (const Case& c : {Case{"high on the screen", 100, 700, 200, false}, Case{"low", 100, 60, 200, true},
                        Case{"in the middle, too tall for either side", 100, 420, 200, false},
                        Case{"over the left edge", -40, 600, 200, false},
                        Case{"wider than the screen", -20, 600, 520, false}}) {
    Dropdown& d = MakeLongDropdown(*this, c.x, c.y, c.width);
    // More than the 360 the rows need, so the room on the screen is the only thing left to limit
    // the height.
    d.Style().maxHeight = 1000;
    d.Style().screenMargin = 10;
    // Opened from code rather than by a tap, since some of these fields stick out past the
    // screen's edges.
    d.Show();
    ASSERT_TRUE(d.IsExpanded()) << c.where;
    jk::Rect list = ListBounds(d);
    EXPECT_GE(list.x, 10 - 1e-3f) << c.where;
    // 480 less the margin of 10. The field 520 wide cannot keep its width here: its list has at
    // most 470 - 10 = 460.
    EXPECT_LE(list.xMax(), 470 + 1e-3f) << c.where;
    EXPECT_GE(list.y, 10 - 1e-3f) << c.where;
    EXPECT_LE(list.yMax(), 844 + 1e-3f) << c.where;
    // The list is above when its bottom is no lower than the field's. For the field at y 60 there
    // are 50 units below and 844 - 100 = 744 above, so it opens upwards; at 420 it is 410 below
    // against 384 above, so it opens downwards.
    EXPECT_EQ(list.y >= c.y, c.above) << c.where << ": list at " << list.y << ".." << list.yMax();
    EXPECT_GE(list.height, 2 * 30) << c.where;
    d.Hide();
    // Removed at once so that the next case starts without this field under the canvas.
    GameObject::DestroyImmediate(&d.gameObject());
  }
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(UiTest, VerticalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  RectTransform& panel = Box("Panel", root->transform(), 0, 0, 300, 400);
  auto& group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected positions show: 300 - 10 - 20 leaves
  // 270 across, and 400 - 30 - 40 leaves 330 down.
  group.SetPadding({10, 20, 30, 40});
  group.SetSpacing(5);
  group.SetChildForceExpandHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildAlignment(TextAnchor::UpperCenter);
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i) {
    // The 10 x 10 size is deliberately unlike the preferred one: the group controls child sizes by
    // default and must overwrite it.
    kids[i] = &Box("Row" + std::to_string(i), panel.transform(), 0, 0, 10, 10);
    auto& e = kids[i]->gameObject().AddComponent<LayoutElement>();
    e.SetPreferredHeight(50);
    e.SetPreferredWidth(100 + 50 * i);
  }
  canvas->Rebuild();
  // Rows go down from the top padding; each is centred in the 270 inner width.
  for (int i = 0; i < 3; ++i) {
    jk::Rect r = kids[i]->ScreenBounds();
    float w = 100 + 50 * i;
    EXPECT_NEAR(r.width, w, 1e-3f) << i;
    EXPECT_NEAR(r.height, 50, 1e-3f) << i;
    EXPECT_NEAR(r.x, 10 + (270 - w) / 2, 1e-3f) << i;
    // Each row starts 50 + 5 below the one before, so the tops are 370, 315 and 260.
    EXPECT_NEAR(r.yMax(), 400 - 30 - 55 * i, 1e-3f) << i;
  }
  // Force-expanded, the rows share the height and take the whole width.
  group.SetChildForceExpandHeight(true);
  group.SetChildForceExpandWidth(true);
  canvas->Rebuild();
  // Padding takes 70 and the two gaps take 10, leaving 320 for three rows, about 106.67 each. The
  // shares are equal because the preferred heights are.
  float each = (400 - 70 - 10) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    jk::Rect r = kids[i]->ScreenBounds();
    EXPECT_NEAR(r.width, 270, 1e-3f) << i;
    EXPECT_NEAR(r.height, each, 1e-3f) << i;
    EXPECT_NEAR(r.yMax(), 370 - (each + 5) * i, 1e-3f) << i;
  }
  // An inactive child takes no room.
  kids[1]->gameObject().SetActive(false);
  canvas->Rebuild();
  // Two rows share 330 less one gap, 162.5 each, so the last one's top is 370 - 162.5 - 5 = 202.5.
  // The hidden row gives up its gap as well as its height.
  EXPECT_NEAR(kids[2]->ScreenBounds().yMax(), 370 - (330 - 5) / 2.0f - 5, 1e-3f);
}

TEST_F(UiTest, HorizontalGroupWithoutSizeControlKeepsChildSizes) {
  RectTransform& row = Box("Row", root->transform(), 0, 0, 400, 100);
  auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildAlignment(TextAnchor::LowerRight);
  group.SetSpacing(10);
  RectTransform& a = Box("A", row.transform(), 0, 0, 50, 20);
  RectTransform& b = Box("B", row.transform(), 0, 0, 70, 40);
  canvas->Rebuild();
  // The children and the gap take 50 + 10 + 70 = 130, so the block starts at 400 - 130 = 270 and
  // ends flush right. Both children sit on the bottom edge with their own heights.
  EXPECT_TRUE(a.ScreenBounds() == (jk::Rect{270, 0, 50, 20}));
  EXPECT_TRUE(b.ScreenBounds() == (jk::Rect{330, 0, 70, 40}));
}

TEST_F(UiTest, ContentSizeFitterSizesToTextAndToAGroupOfTexts) {
  // Anchored at the canvas's centre with a top-left pivot, so the box's top stays at 854 / 2 = 427
  // whatever size the fitter gives it.
  RectTransform& box = Rect("Box", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {10, 10});
  auto& group = box.gameObject().AddComponent<VerticalLayoutGroup>();
  group.SetPadding({4, 4, 4, 4});
  auto& fitter = box.gameObject().AddComponent<ContentSizeFitter>();
  fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Text* lines[2];
  for (int i = 0; i < 2; ++i) {
    RectTransform& r = Box("Line", box.transform(), 0, 0, 0, 0);
    lines[i] = &r.gameObject().AddComponent<Text>();
    lines[i]->SetFontSize(20);
    // The line's rectangle has no width; with wrapping off, the preferred width comes from the
    // text alone.
    lines[i]->SetWordWrap(false);
  }
  lines[0]->SetText("short");
  lines[1]->SetText("a rather longer line");
  canvas->Rebuild();
  Vector2 s0 = lines[0]->TextSize(), s1 = lines[1]->TextSize();
  // The lines must differ in width, or the check below could not tell the widest line from the
  // first.
  ASSERT_GT(s1.x, s0.x);
  ASSERT_GT(s0.y, 15);
  // The width is the widest line plus 4 of padding on each side; the height adds up both lines,
  // with no spacing set between them.
  EXPECT_NEAR(box.Size().x, s1.x + 8, 1e-3f);
  EXPECT_NEAR(box.Size().y, s0.y + s1.y + 8, 1e-3f);
  // The box grows from its top-left pivot, so it hangs from the same corner.
  EXPECT_NEAR(box.ScreenBounds().yMax(), 427, 1e-3f);
}

// ---- text -------------------------------------------------------------------------------

TEST_F(UiTest, TextWrapsAtTheRectangleWidthAndBreaksOverlongWords) {
  RectTransform& r = Box("Label", root->transform(), 0, 0, 120, 100);
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("one two three four five six");
  const TextLayout& wrapped = t.Layout();
  EXPECT_GT(wrapped.lines.size(), 1u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 120.0f);
  t.SetText("Supercalifragilisticexpialidocious");
  EXPECT_GT(t.Layout().lines.size(), 1u) << "a word wider than the line breaks between letters";
  for (const auto& line : t.Layout().lines) EXPECT_LE(line.width, 120.0f);
  t.SetWordWrap(false);
  // With wrapping off, the long word stays on one line even though it is wider than the rectangle.
  EXPECT_EQ(t.Layout().lines.size(), 1u);
  t.SetText("a\nb\n\nc");
  // Explicit breaks still count without wrapping, and the empty line between b and c is a line of
  // its own.
  EXPECT_EQ(t.Layout().lines.size(), 4u);
}

TEST_F(UiTest, TextIsRasterisedAgainOnlyWhenWhatItShowsChanges) {
  RectTransform& r = Box("Label", root->transform(), 0, 0, 300, 60);
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetText("Score <#FFD700FF>1,250</color>");
  // The first call has to make the texture; the counter taken after it is the baseline for the
  // rest of the test.
  t.Prepare(1);
  int n = t.RasterCount();
  EXPECT_EQ(n, 1);
  t.Prepare(1);
  t.SetAlpha(0.3f);  // fades reuse the texture
  r.SetAnchoredPosition({40, 40});
  r.SetLocalScale({0.5f, 0.5f, 1});
  // Setting equal text again must not count as a change.
  t.SetText("Score <#FFD700FF>1,250</color>");
  t.Prepare(1);
  EXPECT_EQ(t.RasterCount(), n);
  struct Change {
    const char* what;
    std::function<void()> apply;
    float scale;
  };
  const Change changes[] = {
      {"colour, with a run of its own colour", [&] { t.SetColor({1, 0, 0, 0.3f}); }, 1},
      {"text", [&] { t.SetText("Score 1,255"); }, 1},
      {"size", [&] { t.SetFontSize(18); }, 1},
      {"canvas scale", [] {}, 2},
      {"wrap width", [&] { r.SetSizeDelta({40, 60}); }, 2},
      {"alignment", [&] { t.SetAlignment(TextAnchor::MiddleRight); }, 2},
  };
  // The changes pile up, and each row alters one thing against the row before. That is why the
  // scale stays at 2 once it has been raised, and why the colour row comes first, while the text
  // still has its coloured run.
  for (const Change& c : changes) {
    c.apply();
    t.Prepare(c.scale);
    // The macro evaluates its arguments once, so n moves up by exactly one per change, and the
    // repeat below compares with the new count.
    EXPECT_EQ(t.RasterCount(), ++n) << c.what;
    t.Prepare(c.scale);
    EXPECT_EQ(t.RasterCount(), n) << c.what << " (again)";
  }
  // A label of one colour is tinted as it is drawn: a flair's colour fading back makes nothing.
  for (float green : {0.2f, 0.5f, 0.9f}) {
    // By now the text is the plain "Score 1,255", without a colour run, so a new colour can be
    // applied as a tint instead of being drawn into the texture.
    t.SetColor({1, green, 0, 1});
    t.Prepare(2);
  }
  EXPECT_EQ(t.RasterCount(), n) << "colour of a label of one colour";
}

}  // namespace
}  // namespace jk::uitest
