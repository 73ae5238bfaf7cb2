/*
 * Checks the rectangle and camera helpers by comparing positions before and after a call or with
 * values computed from the set-up. Pivot changes have to leave the rectangle where it is, also
 * when it is rotated, while anchor presets have to leave all but the anchors alone. The camera
 * test derives the view edges from the orthographic size and the aspect ratio.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "platform/render/Camera.h"
#include "util/CameraExtension.h"
#include "util/RectTransformExtension.h"

namespace jk::testing {
namespace {

class RectTransformExtensionTest : public EngineFixture {
 protected:
  // Each call makes a new parent and child, so cases do not affect one another. The pivot keeps
  // its default in the middle, which puts the corners of the 100 by 50 child at plus or minus 50
  // and 25.
  RectTransform& Rect(float rotation) {
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<RectTransform>().SetSizeDelta({400, 400});
    GameObject& g = GameObject::Create("Rect", &parent.transform());
    auto& r = g.AddComponent<RectTransform>();
    r.SetSizeDelta({100, 50});
    r.SetAnchoredPosition({10, 20});
    r.transform().SetLocalRotation(rotation);
    return r;
  }
};

TEST_F(RectTransformExtensionTest, MovingThePivotKeepsTheRectangleInPlace) {
  struct Case { float rotation; Vector2 moved; };
  // Going from the middle to the bottom-left corner is a step of (-50, -25) in the rectangle's own
  // axes. A quarter turn maps (x, y) to (-y, x), so the same step becomes (25, -50) in the parent.
  const Case cases[] = {{0, {-50, -25}}, {90, {25, -50}}};
  for (const Case& c : cases) {
    RectTransform& r = Rect(c.rotation);
    Vector3 before = r.transform().LocalPosition();
    Vector2 corner = r.transform().TransformPoint({-50, -25});  // bottom-left corner, pivot in the middle
    RectTransformExtension::SetPivot(r, {0, 0});
    Vector3 after = r.transform().LocalPosition();
    EXPECT_NEAR(after.x - before.x, c.moved.x, 1e-3) << c.rotation;
    EXPECT_NEAR(after.y - before.y, c.moved.y, 1e-3) << c.rotation;
    EXPECT_EQ(r.Pivot(), (Vector2{0, 0}));
    Vector2 cornerAfter = r.transform().TransformPoint({0, 0});  // the same corner is now the pivot
    EXPECT_NEAR(cornerAfter.x, corner.x, 1e-3) << c.rotation;
    EXPECT_NEAR(cornerAfter.y, corner.y, 1e-3) << c.rotation;
  }
}

TEST_F(RectTransformExtensionTest, AnchorPresetsChangeOnlyTheAnchors) {
  using Preset = void (*)(RectTransform&);
  struct Case { Preset set; Vector2 min, max; };
  // Anchors are fractions of the parent, with y = 1 at the top. A point preset has equal min and
  // max; a stretch preset runs from 0 to 1 along the stretched axis.
  const Case cases[] = {
      {RectTransformExtension::SetTopLeftAnchor, {0, 1}, {0, 1}},
      {RectTransformExtension::SetTopCenterAnchor, {0.5f, 1}, {0.5f, 1}},
      {RectTransformExtension::SetTopRightAnchor, {1, 1}, {1, 1}},
      {RectTransformExtension::SetTopStretchAnchor, {0, 1}, {1, 1}},
      {RectTransformExtension::SetMiddleLeftAnchor, {0, 0.5f}, {0, 0.5f}},
      {RectTransformExtension::SetMiddleCenterAnchor, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {RectTransformExtension::SetMiddleRightAnchor, {1, 0.5f}, {1, 0.5f}},
      {RectTransformExtension::SetMiddleStretchAnchor, {0, 0.5f}, {1, 0.5f}},
      {RectTransformExtension::SetBottomLeftAnchor, {0, 0}, {0, 0}},
      {RectTransformExtension::SetBottomCenterAnchor, {0.5f, 0}, {0.5f, 0}},
      {RectTransformExtension::SetBottomRightAnchor, {1, 0}, {1, 0}},
      {RectTransformExtension::SetBottomStretchAnchor, {0, 0}, {1, 0}},
      {RectTransformExtension::SetStretchLeftAnchor, {0, 0}, {0, 1}},
      {RectTransformExtension::SetStretchCenterAnchor, {0.5f, 0}, {0.5f, 1}},
      {RectTransformExtension::SetStretchRightAnchor, {1, 0}, {1, 1}},
      {RectTransformExtension::SetStretchStretchAnchor, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    RectTransform& r = Rect(0);
    // An off-centre pivot, so a preset that put the pivot back to the middle or moved it to the
    // anchor would be caught.
    r.SetPivot({0.25f, 0.75f});
    c.set(r);
    EXPECT_EQ(r.AnchorMin(), c.min);
    EXPECT_EQ(r.AnchorMax(), c.max);
    EXPECT_EQ(r.Pivot(), (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(r.SizeDelta(), (Vector2{100, 50}));
    EXPECT_EQ(r.AnchoredPosition(), (Vector2{10, 20}));
  }
}

TEST_F(RectTransformExtensionTest, ViewportCornersLandOnTheCameraEdges) {
  GameObject& cam = GameObject::Create("Main Camera");
  // The camera stands away from the origin, so results relative to the camera instead of the world
  // would miss by 50.
  cam.transform().SetPosition({-50, 0, -10});
  auto& c = cam.AddComponent<Camera>();
  c.SetOrthographicSize(16);
  ASSERT_EQ(CameraExtension::main(), &c);
  // The orthographic size is half the view height, so the edges lie 16 above and below the camera
  // and 16 times the aspect ratio to either side.
  float halfWidth = 16 * c.Aspect();
  Vector3 tl = CameraExtension::ViewportTopLeftToWorldPoint(c);
  Vector3 br = CameraExtension::ViewportBottomRightToWorldPoint(c);
  Vector3 mt = CameraExtension::ViewportMiddleTopToWorldPoint(c);
  EXPECT_NEAR(tl.x, -50 - halfWidth, 1e-3);
  EXPECT_NEAR(tl.y, 16, 1e-3);
  EXPECT_NEAR(br.x, -50 + halfWidth, 1e-3);
  EXPECT_NEAR(br.y, -16, 1e-3);
  EXPECT_NEAR(mt.x, -50, 1e-3);
  EXPECT_NEAR(mt.y, 16, 1e-3);
}

}  // namespace
}  // namespace jk::testing
