// The virtual stick on a canvas drawn at twice its units (scale factor 2), its base in the
// middle of the 540 x 960 screen, fed real touches.
#include <gtest/gtest.h>

#include "game/JoystickController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

using StickKind = JoystickController::JoystickType;
using StickWay = JoystickController::JoystickDirection;

// Offsets given to the helpers are pixels from home, which Build records, so Build must run before
// Hold, Lift or Knob. Hold and Lift use the same finger number, so a lift ends the touch that a
// hold began.
class JoystickTest : public EngineFixture {
 protected:
  JoystickController& Build(StickKind kind, bool restrictToTap = false, bool snap = false) {
    GameObject& canvasObject = GameObject::Create("UICanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetScaleFactor(2);
    GameObject& root = GameObject::Create("Joystick", &canvasObject.transform());
    // Kept inactive until the knob, canvas and options are set, so the stick is never active half
    // configured.
    root.SetActive(false);
    RectTransform& base = root.AddComponent<RectTransform>();
    base.SetSizeDelta({120, 120});
    GameObject& knob = GameObject::Create("Knob", &root.transform());
    RectTransform& knobRect = knob.AddComponent<RectTransform>();
    auto& stick = root.AddComponent<JoystickController>();
    stick._joystickKnobRectTransform = &knobRect;
    stick._joystickType = kind;
    stick._restrictInputStartToTap = restrictToTap;
    stick._snapJoystickBaseToFirstTouch = snap;
    stick._canvas = &canvas;
    root.SetActive(true);
    StepFrame();  // the canvas puts the base in place
    // Stays at the resting place even when a snapping stick later moves its base, so that such a
    // move can be measured.
    home = {base.transform().Position().x, base.transform().Position().y};
    return stick;
  }
  // A finger held at an offset in pixels from the base's home.
  void Hold(Vector2 offset, Input::RawKind kind = Input::RawKind::Move) {
    // The touch is only queued here; the frame that follows lets the stick see it. The default is
    // a move, so a new touch has to pass Down.
    Input::QueueTouch(kind, 1, home + offset);
    StepFrame();
  }
  void Lift(Vector2 offset) {
    Input::QueueTouch(Input::RawKind::Up, 1, home + offset);
    StepFrame();
    StepFrame();  // the touch is gone the frame after it ended
  }
  // Measured from home and not from the base, so for a base that has moved the result would
  // include that shift.
  Vector2 Knob(JoystickController& s) {
    Vector3 k = s._joystickKnobRectTransform->transform().Position();
    return Vector2{k.x, k.y} - home;
  }
  Vector2 home;
};

TEST_F(JoystickTest, ABoundedStickTakesTouchesWithinItsInputRadiusInPixels) {
  JoystickController& s = Build(StickKind::Basic);
  EXPECT_FLOAT_EQ(s.InputRadiusInPixels(), 180);  // 180 units x scale 2 x 0.5
  Hold({179, 0}, Input::RawKind::Down);
  EXPECT_TRUE(s.HasInput());
  // 179 pixels is far past the 60-pixel knob radius, so the axis is capped at 1.
  EXPECT_FLOAT_EQ(s.GetXAxis(), 1);
  // Two pixels further the finger is past the 180-pixel radius. Though it is still down, the stick
  // lets go and its axes and knob return to the centre.
  Hold({181, 0});
  EXPECT_FALSE(s.HasInput());
  EXPECT_EQ(s.GetXAxis(), 0);
  EXPECT_EQ(Knob(s), (Vector2{0, 0}));
  Lift({181, 0});
}

TEST_F(JoystickTest, InsideTheKnobRadiusTheAxesScaleBeyondItTheyFormAUnitVector) {
  JoystickController& s = Build(StickKind::Basic);  // knob radius 60 x 2 x 0.5 = 60 pixels
  Hold({30, 0}, Input::RawKind::Down);
  EXPECT_FLOAT_EQ(s.GetXAxis(), 0.5f);
  EXPECT_FLOAT_EQ(s.GetYAxis(), 0);
  EXPECT_NEAR(Knob(s).x, 30, 1e-3);
  // The finger is about 127 pixels out, beyond the knob radius but inside the input radius, so
  // only its direction counts: 90 / 127.3 = 0.7071 on both axes.
  Hold({90, 90});
  EXPECT_NEAR(s.GetXAxis(), 0.70710677f, 1e-5);
  EXPECT_NEAR(s.GetYAxis(), 0.70710677f, 1e-5);
  EXPECT_EQ(s.GetJoystickDirection(), StickWay::None);  // not a pad
  Lift({90, 90});
  EXPECT_FALSE(s.HasInput());
}

TEST_F(JoystickTest, PadsSnapToTheirDirections) {
  // Offsets divide by the 60-pixel knob radius, so 30 gives 0.5. Pad diagonals are exactly 0.7 on
  // each axis, not the 0.7071 of a free stick. The boundless rows lie over 400 pixels out, where a
  // bounded stick would ignore the finger.
  struct Case { StickKind kind; Vector2 at; float x, y; StickWay dir; } cases[] = {
      {StickKind::DPad, {0, 0}, 0, -1, StickWay::Down},  // the centre reads as down
      {StickKind::DPad, {50, 10}, 1, 0, StickWay::Right},
      {StickKind::DPadBoundless, {-400, 100}, -1, 0, StickWay::Left},
      {StickKind::XPad, {40, 1}, 0.7f, 0.7f, StickWay::DiagonalUpRight},  // never straight
      {StickKind::XPad, {-40, -1}, -0.7f, -0.7f, StickWay::DiagonalDownLeft},
      {StickKind::DPadAndXPad, {18, 15}, 0.7f, 0.7f, StickWay::DiagonalUpRight},  // X 0.3, Y 0.25
      {StickKind::DPadAndXPad, {18, -6}, 1, 0, StickWay::Right},                  // Y 0.1: straight
      {StickKind::DPadAndXpadBoundless, {-300, 290}, -0.7f, 0.7f, StickWay::DiagonalUpLeft},
      {StickKind::Horizontal, {30, 30}, 0.5f, 0, StickWay::None},
      {StickKind::Vertical, {30, 30}, 0, 0.5f, StickWay::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(JoystickController::Name(c.kind));
    JoystickController& s = Build(c.kind);
    Hold(c.at, Input::RawKind::Down);
    EXPECT_FLOAT_EQ(s.GetXAxis(), c.x);
    EXPECT_FLOAT_EQ(s.GetYAxis(), c.y);
    EXPECT_EQ(s.GetJoystickDirection(), c.dir);
    // The knob sits where the snapped axes put it, not under the finger: the D-pad touch at x 50
    // moves it to 60, and a diagonal moves it 0.7 x 60 = 42.
    EXPECT_NEAR(Knob(s).x, c.x * 60, 1e-3);
    Lift(c.at);
    // Destroying the canvas takes the stick and knob with it. Otherwise the sticks of earlier rows
    // would stay and receive the next row's touch as well.
    GameObject::DestroyImmediate(&s.gameObject().transform().Parent()->gameObject());
  }
}

TEST_F(JoystickTest, ARestrictedStartIgnoresAFingerSlidingOntoTheStickButTakesANewTap) {
  JoystickController& s = Build(StickKind::Basic, /*restrictToTap=*/true);
  // 300 pixels is outside the 180-pixel input radius, so this touch begins off the stick.
  Hold({300, 0}, Input::RawKind::Down);
  Hold({20, 0});  // slid onto it
  EXPECT_FALSE(s.HasInput());
  // The finger has to leave first: the restriction looks at where a touch began, so only a new one
  // can take the stick.
  Lift({20, 0});
  Hold({20, 0}, Input::RawKind::Down);
  EXPECT_TRUE(s.HasInput());
  Hold({30, 0});  // once held, a moving finger keeps it
  EXPECT_FLOAT_EQ(s.GetXAxis(), 0.5f);
  Lift({30, 0});
}

TEST_F(JoystickTest, ASnappingStickJumpsToTheFingerAndGoesHomeWhenReleased) {
  JoystickController& s = Build(StickKind::Basic, true, true);
  Hold({100, 50}, Input::RawKind::Down);
  EXPECT_TRUE(s.HasInput());
  Vector3 at = s.transform().Position();
  EXPECT_NEAR(at.x - home.x, 100, 1e-3);
  EXPECT_NEAR(at.y - home.y, 50, 1e-3);
  // The base now lies under the finger, so the offset from it is zero although the finger is 100
  // pixels from home.
  EXPECT_EQ(s.GetXAxis(), 0);
  // 130 - 100 = 30 pixels from the moved base gives 0.5; measured from home, 130 would be capped
  // at 1.
  Hold({130, 50});  // from the new place
  EXPECT_FLOAT_EQ(s.GetXAxis(), 0.5f);
  Lift({130, 50});
  EXPECT_NEAR(s.transform().Position().x, home.x, 1e-3);
  EXPECT_NEAR(s.transform().Position().y, home.y, 1e-3);
}

TEST_F(JoystickTest, APausedOrDisabledStickKeepsOrDropsItsState) {
  JoystickController& s = Build(StickKind::Basic);
  Hold({30, 0}, Input::RawKind::Down);
  // With time stopped the stick does not update, so the release below goes unnoticed until time
  // runs again and one more frame passes.
  Time::SetTimeScale(0);
  Lift({30, 0});
  EXPECT_TRUE(s.HasInput());  // frozen as it was
  Time::SetTimeScale(1);
  StepFrame();
  EXPECT_FALSE(s.HasInput());
  Hold({30, 0}, Input::RawKind::Down);
  // Input and axes are dropped inside the call itself, with no frame needed, although the finger
  // is still down.
  s.DisableJoystick();
  EXPECT_FALSE(s.HasInput());
  EXPECT_EQ(s.GetXAxis(), 0);
  Hold({40, 0});
  EXPECT_FALSE(s.HasInput());
  s.EnableJoystick();
  // A move is enough to take the stick again, because this one was built without the tap
  // restriction.
  Hold({30, 0});
  EXPECT_FLOAT_EQ(s.GetXAxis(), 0.5f);
  Lift({30, 0});
}

}  // namespace
}  // namespace jk::testing
