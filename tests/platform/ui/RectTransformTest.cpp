/*
 * Checks where rectangles land on the screen, in pixels from the bottom left, given their anchors,
 * pivot, position and size, and that those values and the Transform stay in step. The tests build
 * boxes under the fixture's root, change one thing, then compare ScreenBounds and the values read
 * back. A change to the rectangle itself is read at once, while a change to its parent's size or
 * to the screen is followed by canvas->Rebuild() before its effect is read. The screen is 480 x
 * 854 unless a test sets another.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace jk::uitest {
namespace {

::testing::AssertionResult SameRect(const jk::Rect& got, const jk::Rect& want) {
  auto close = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  if (close(got.x, want.x) && close(got.y, want.y) && close(got.width, want.width) && close(got.height, want.height))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got {" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                       << "}, want {" << want.x << ", " << want.y << ", " << want.width << ", "
                                       << want.height << "}";
}

// The size is the anchors' span plus size, and the pivot sits at its own fraction of that span,
// moved by position. For the last row, anchors at 0.25 and 0.75 of a 400 wide parent at x 40 span
// 140 to 340; the width is 200 + 10, and a pivot at the right end puts the left edge at 340 - 210
// = 130.
struct PlaceCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  jk::Rect screen;  // where it must land, bottom-left origin
};

// The parent spans x 40..440 and y 100..400 of the screen.
const PlaceCase kPlaces[] = {
    {"point centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {190, 225, 100, 50}},
    {"point top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {80, 40}, {350, 340, 80, 40}},
    {"point bottom-left, off-centre pivot", {0, 0}, {0, 0}, {0.25f, 0.75f}, {10, 10}, {40, 80}, {40, 50, 40, 80}},
    {"full stretch, size delta shrinks", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 120, 380, 260}},
    {"top stretch, pivot top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-10, 30}, {45, 365, 390, 30}},
    {"full stretch, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {5, 7}, {-20, -40}, {45, 107, 380, 260}},
    {"partial stretch, pivot bottom-right", {0.25f, 0.5f}, {0.75f, 0.5f}, {1, 0}, {0, 0}, {10, 20}, {130, 250, 210, 20}},
};

class RectPlacement : public UiTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RectPlacement, LandsWhereAnchorsPivotPositionAndSizeSay) {
  const PlaceCase& c = GetParam();
  RectTransform& parent = Box("Parent", root->transform(), 40, 100, 400, 300);
  RectTransform& r = Rect("Child", parent.transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
  EXPECT_TRUE(SameRect(r.ScreenBounds(), c.screen)) << c.name;
  // The local rectangle is measured from the pivot, so an 80 x 40 box with its pivot at the top
  // right is {-80, -40, 80, 40}.
  jk::Rect local = r.GetRect();
  EXPECT_TRUE(SameRect(local, {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height}))
      << c.name;
  // The Transform holds the pivot's place, so world-space code sees the same thing.
  Vector3 p = r.transform().Position();
  EXPECT_NEAR(p.x, c.screen.x + c.pivot.x * c.screen.width, 1e-3f) << c.name;
  EXPECT_NEAR(p.y, c.screen.y + c.pivot.y * c.screen.height, 1e-3f) << c.name;
  // The values read back as they were set.
  EXPECT_EQ(r.AnchoredPosition(), c.position) << c.name;
  EXPECT_EQ(r.SizeDelta(), c.size) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectPlacement, ::testing::ValuesIn(kPlaces));

TEST_F(UiTest, StretchedChildFollowsItsParentsResize) {
  RectTransform& parent = Box("Parent", root->transform(), 0, 0, 200, 100);
  RectTransform& child = Rect("Child", parent.transform(), {0, 0}, {1, 1}, {0, 1}, {10, -10}, {-20, -20});
  // The child becomes 300 - 20 by 200 - 20. Its top-left pivot stays 10 in from the parent's
  // top-left corner, at (10, 190), which puts its bottom edge at 10.
  parent.SetSizeDelta({300, 200});
  canvas->Rebuild();
  EXPECT_TRUE(SameRect(child.ScreenBounds(), {10, 10, 280, 180}));
  EXPECT_EQ(child.AnchoredPosition(), (Vector2{10, -10}));
}

TEST_F(UiTest, MovesMadeThroughTheTransformBecomeTheAnchoredPosition) {
  RectTransform& r = Rect("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Vector3 p = r.transform().Position();
  r.transform().SetPosition({p.x + 30, p.y - 1000, p.z});  // world-space code slides it off screen
  // Read before any layout pass, so the move has to show in the anchored position by itself.
  EXPECT_EQ(r.AnchoredPosition(), (Vector2{30, -1000}));
  canvas->Rebuild();  // and the next layout pass keeps it there
  EXPECT_EQ(r.AnchoredPosition(), (Vector2{30, -1000}));
  EXPECT_NEAR(r.transform().Position().y, p.y - 1000, 1e-3f);
  r.SetAnchoredPosition({0, 0});
  EXPECT_NEAR(r.transform().Position().x, p.x, 1e-3f);
  EXPECT_NEAR(r.transform().Position().y, p.y, 1e-3f);
}

TEST_F(UiTest, ReparentingKeepsTheScreenPlaceWhenAskedAndTheValuesOtherwise) {
  RectTransform& a = Box("A", root->transform(), 0, 0, 200, 200);
  RectTransform& b = Box("B", root->transform(), 100, 300, 200, 200);
  RectTransform& child = Box("Child", a.transform(), 20, 30, 50, 50);
  child.transform().SetParent(&b.transform(), true);
  EXPECT_TRUE(SameRect(child.ScreenBounds(), {20, 30, 50, 50}));
  // Kept in place on screen, the child is now measured from B's corner: 20 - 100 and 30 - 300.
  EXPECT_EQ(child.AnchoredPosition(), (Vector2{-80, -270}));
  child.transform().SetParent(&a.transform(), false);
  canvas->Rebuild();
  EXPECT_EQ(child.AnchoredPosition(), (Vector2{-80, -270}));
  EXPECT_TRUE(SameRect(child.ScreenBounds(), {-80, -270, 50, 50}));
}

TEST_F(UiTest, SizeHelpersWorkAgainstTheCurrentAnchors) {
  RectTransform& parent = Box("Parent", root->transform(), 0, 0, 400, 300);
  RectTransform& r = Rect("R", parent.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  // With stretched anchors the size delta is what is added to the parent's width: 100 - 400 =
  // -300.
  EXPECT_EQ(r.SizeDelta(), (Vector2{-300, 0}));
  EXPECT_NEAR(r.Size().x, 100, 1e-4f);
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  // Only the vertical axis changes: the bottom is 300 - 10 - 50 = 240, and the width of 100 stays
  // centred at x 150.
  EXPECT_TRUE(SameRect(r.ScreenBounds(), {150, 240, 100, 50}));
  r.SetOffsetMin({5, 5});
  EXPECT_EQ(r.OffsetMin(), (Vector2{5, 5}));
}

TEST_F(UiTest, ScaledAndRotatedRectanglesMapPointsBothWays) {
  RectTransform& r = Rect("R", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
  r.SetLocalScale({2, 2, 1});
  r.SetLocalRotation(90);
  // Turned a quarter and doubled: 80 wide and 200 tall around the screen centre.
  EXPECT_TRUE(SameRect(r.ScreenBounds(), {200, 327, 80, 200}));
  Vector2 local;
  ASSERT_TRUE(r.ScreenPointToLocalPoint({240, 427 + 90}, &local));
  // 90 pixels above the centre, turned back a quarter and halved, is 45 along the rectangle's own
  // x axis.
  EXPECT_NEAR(local.x, 45, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(r.ContainsScreenPoint({240, 520}));
  // 60 to the right is outside the turned half width of 40, but would be inside the unturned one
  // of 100, so the rotation has to count.
  EXPECT_FALSE(r.ContainsScreenPoint({300, 427}));
  // Scaled to nothing, as a hidden screen is: it covers no point at all.
  r.SetLocalScale({0, 0, 0});
  EXPECT_FALSE(r.ContainsScreenPoint({240, 427}));
  // A zero scale cannot be inverted, so there is no local point to return.
  EXPECT_FALSE(r.ScreenPointToLocalPoint({240, 427}, &local));
}

// A screen wider than the phone shape it is laid out for gives the interface room at the
// sides at the same scale: a card in the middle keeps its size in pixels, and a button in a
// corner goes to the wider screen's corner.
TEST_F(UiTest, AWiderScreenAddsRoomAtTheSidesNotScale) {
  auto& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({320, 480});
  scaler.SetMatchWidthOrHeight(0.5f);
  RectTransform& card = Rect("Card", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform& corner = Rect("Corner", root->transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 40});
  Screen::Set(900, 1600, 160);
  canvas->Rebuild();
  const float phoneScale = canvas->ScaleFactor();
  const jk::Rect phoneCard = card.ScreenBounds();
  // The 900 at the end keeps the scale that of a 900 wide screen, about 3.06; worked out from 1200
  // it would be about 3.54. The extra 300 pixels are shared by the two sides, hence the card's
  // shift of 150.
  Screen::Set(1200, 1600, 160, 900);
  canvas->Rebuild();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), phoneScale);
  EXPECT_NEAR(card.ScreenBounds().width, phoneCard.width, 1e-3f);
  EXPECT_NEAR(card.ScreenBounds().x, phoneCard.x + 150, 1e-3f) << "still centred";
  EXPECT_NEAR(corner.ScreenBounds().x + corner.ScreenBounds().width, 1200 - 10 * phoneScale, 1e-3f);
  // The screen is shared by all tests, and others count on its centre being (240, 427). The checks
  // above are EXPECTs, which do not leave the test early, so this line is reached even when one
  // fails.
  Screen::Set(480, 854, 160);
}

}  // namespace
}  // namespace jk::uitest
