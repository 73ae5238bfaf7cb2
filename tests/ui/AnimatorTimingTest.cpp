// Timings of the attention animators, read in the headless engine's game and real time,
// which advance by exact 1/60 s frames.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/animation/TransformWorldPositionAnimator.h"
#include "ui/animation/UIRectTransformAnchoredPositionAnimator.h"
#include "ui/animation/UIRectTransformDoubleScaleAnimator.h"
#include "ui/animation/UIRectTransformFullRotationAnimator.h"
#include "ui/animation/UIRectTransformPunchScaleAnimator.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"
#include "ui/animation/UIImageColorAnimator.h"
#include "ui/animation/UITextAlphaAnimator.h"
#include "ui/animation/UITextColorAnimator.h"

namespace jk::testing {
namespace {

// Tests create an element, add an animator, step one frame, start it and then move to marks on a
// time line with StepTo. Marks are absolute seconds since the start, not intervals, so each
// expected value can be read straight off the animation's schedule.
class AnimatorTimingTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The time scale outlives a single test in the process, so a test that paused the game must
    // not leave the next one frozen, even when it stopped at a failed check.
    Time::SetTimeScale(1);
    EngineFixture::TearDown();
  }
  GameObject& Element(const char* name = "Badge") {
    GameObject& g = GameObject::Create(name);
    g.AddComponent<RectTransform>();
    return g;
  }
  // Frames until the given second since the test started the animator.
  void StepTo(double seconds) {
    // The target is rounded to the nearest frame: 0.4 s gives 24.5, cut to 24. As the count runs
    // on between calls, StepTo(0.2) followed by StepTo(0.4) steps 12 frames and then 12 more; a
    // mark already passed steps none.
    while (_frames < static_cast<int>(seconds * 60 + 0.5)) {
      StepFrame();
      ++_frames;
    }
  }
  float ScaleX(GameObject& g) { return g.transform().LocalScale().x; }
  // Counts only the frames stepped by StepTo. A direct StepFrame before the animator starts
  // therefore does not shift the marks.
  int _frames = 0;
};

TEST_F(AnimatorTimingTest, ScalePulsePeaksReturnsAndRestsBeforeTheNextCycle) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformScaleAnimator>();
  StepFrame();
  a.StartAnimation();
  // A scale of -1 marks a time in mid-pulse, where only a range is checked. The pulse rises until
  // 0.4 s, is back at 0.8 s and rests until 1.8 s; the second peak follows at 1.8 + 0.4 = 2.2 s.
  struct { double t; float scale; } table[] = {
      {0.0, 1.0f}, {0.2, -1}, {0.4, 1.04f}, {0.6, -1}, {0.8, 1.0f}, {1.2, 1.0f}, {1.8, 1.0f}, {2.0, -1}, {2.2, 1.04f}, {2.6, 1.0f},
  };
  for (auto& row : table) {
    StepTo(row.t);
    if (row.scale < 0) {
      EXPECT_GT(ScaleX(g), 1.001f) << "mid-pulse at " << row.t;
      EXPECT_LT(ScaleX(g), 1.0399f) << "mid-pulse at " << row.t;
    } else {
      EXPECT_NEAR(ScaleX(g), row.scale, 1e-4f) << "at " << row.t;
    }
  }
  EXPECT_TRUE(a.Animating());
}

TEST_F(AnimatorTimingTest, OnePulseWithoutRepeatEndsAtRestAndStops) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformScaleAnimator>();
  a._repeat = false;
  StepFrame();
  a.StartAnimation();
  StepTo(0.4);
  EXPECT_NEAR(ScaleX(g), 1.04f, 1e-4f);
  StepTo(1.8);
  EXPECT_FALSE(a.Animating());
  // With repeat on, the second pulse would run from 1.8 to 2.6 s, so at 2.4 s the scale would
  // still be raised. Rest here shows that it never began.
  StepTo(2.4);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-6f) << "no second pulse";
}

TEST_F(AnimatorTimingTest, GameTimePulseFreezesWhilePausedRealTimePulseCarriesOn) {
  GameObject& gameTime = Element("GameTime");
  GameObject& realTime = Element("RealTime");
  auto& a = gameTime.AddComponent<UIRectTransformScaleAnimator>();
  auto& b = realTime.AddComponent<UIRectTransformScaleAnimator>();
  // This one follows real time, which keeps advancing when the time scale is 0; the other follows
  // game time and stops with it.
  b._animateOnPause = true;
  StepFrame();
  a.StartAnimation();
  b.StartAnimation();
  StepTo(0.2);
  float frozen = ScaleX(gameTime);
  Time::SetTimeScale(0);
  StepTo(0.4);
  EXPECT_FLOAT_EQ(ScaleX(gameTime), frozen);
  EXPECT_NEAR(ScaleX(realTime), 1.04f, 1e-4f);
  Time::SetTimeScale(1);
  // The paused pulse had 0.2 s before the pause and gets another 0.2 s after it, so it reaches its
  // 0.4 s peak only now.
  StepTo(0.6);  // 0.4 s of game time have passed for the paused one
  EXPECT_NEAR(ScaleX(gameTime), 1.04f, 1e-4f);
}

TEST_F(AnimatorTimingTest, StopMidPulseSnapsToRestAndAStopBeforeAnyStartDoesNothing) {
  GameObject& g = Element();
  // A rest scale other than 1 shows that stopping returns to the element's own scale and not to a
  // fixed 1.
  g.transform().SetLocalScale({2, 2, 1});
  auto& a = g.AddComponent<UIRectTransformScaleAnimator>();
  StepFrame();
  // Nothing has been started, so there is no remembered scale to put back; the element must keep
  // its 2.
  a.StopAnimation();
  EXPECT_FALSE(a.Animating());
  EXPECT_FLOAT_EQ(ScaleX(g), 2);
  a.StartAnimation();
  StepTo(0.3);
  EXPECT_NE(ScaleX(g), 2);
  a.StopAnimation();
  EXPECT_FLOAT_EQ(ScaleX(g), 2);
  StepTo(0.6);
  EXPECT_FLOAT_EQ(ScaleX(g), 2) << "the stopped cycle must not resume";
  a.StopAnimation();  // twice is harmless
  EXPECT_FLOAT_EQ(ScaleX(g), 2);
}

TEST_F(AnimatorTimingTest, StartWhileRunningDoesNotRestartTheCycle) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformScaleAnimator>();
  StepFrame();
  a.StartAnimation();
  StepTo(0.3);
  // If this second start began the cycle anew, the peak would move to 0.7 s and the check at 0.4 s
  // would find the scale still low.
  a.StartAnimation();
  StepTo(0.4);
  EXPECT_NEAR(ScaleX(g), 1.04f, 1e-4f);
}

TEST_F(AnimatorTimingTest, StartDelayShiftsTheWholeCycle) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformScaleAnimator>();
  a._startDelay = 0.5f;
  StepFrame();
  a.StartAnimation();
  StepTo(0.4);
  EXPECT_FLOAT_EQ(ScaleX(g), 1.0f);
  StepTo(0.9);
  // The 0.5 s delay plus the 0.4 s rise puts the first peak at 0.9 s.
  EXPECT_NEAR(ScaleX(g), 1.04f, 1e-4f);
}

// One cycle is a pair of pulses, the first up to 1.04 at 0.2 s and the second up to 1.08 at 0.6 s,
// back at rest by 0.8 s. A rest of 0.85 s follows, so the next cycle begins at 1.65 s and peaks
// first at 1.85 s.
TEST_F(AnimatorTimingTest, DoubleScaleEaseShapesTheWholePairAndTheNextCycleStartsAt165) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformDoubleScaleAnimator>();
  a._ease = Ease::Linear;  // a linear whole makes the step marks exact
  StepFrame();
  a.StartAnimation();
  StepTo(0.2);
  EXPECT_NEAR(ScaleX(g), 1.04f, 1e-4f);
  StepTo(0.6);
  EXPECT_NEAR(ScaleX(g), 1.08f, 1e-4f);
  StepTo(0.8);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-4f);
  StepTo(1.65);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-4f);
  StepTo(1.85);
  EXPECT_NEAR(ScaleX(g), 1.04f, 1e-4f) << "second cycle's first peak";
}

TEST_F(AnimatorTimingTest, DoubleScaleWithItsDefaultEaseReachesTheFirstPeakEarly) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformDoubleScaleAnimator>();
  StepFrame();
  a.StartAnimation();
  // OutSine over 0.8 s passes the 0.2 s step mark when a quarter of it is done, well before 0.2 s.
  StepTo(0.2);
  // At 0.2 s a quarter of the time is gone and OutSine gives sin(22.5°), about 0.38. That is some
  // 0.31 s into the pair, past the first peak and on the way down, hence a scale below 1.04 but
  // above 1.
  EXPECT_LT(ScaleX(g), 1.04f - 1e-3f);
  EXPECT_GT(ScaleX(g), 1.0f);
  StepTo(0.8);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-4f);
}

// The punch is over by 0.4 s and the element then rests until 1.45 s, the length of one full
// cycle. Starts therefore fall at 0, 1.45 and 2.9 s, and each is checked shortly afterwards, once
// the scale has had time to move.
TEST_F(AnimatorTimingTest, PunchCycleIsDurationPlusSettleAndRest) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformPunchScaleAnimator>();
  StepFrame();
  a.StartAnimation();
  StepTo(0.1);
  EXPECT_NE(ScaleX(g), 1.0f);
  StepTo(0.4);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-5f) << "a punch ends at its start";
  StepTo(1.45);
  EXPECT_NEAR(ScaleX(g), 1.0f, 1e-5f);
  StepTo(1.55);
  EXPECT_NE(ScaleX(g), 1.0f) << "the second punch started at 1.45 s";
  StepTo(2.9);
  StepTo(2.95);
  EXPECT_NE(ScaleX(g), 1.0f) << "the third at 2.9 s";
}

TEST_F(AnimatorTimingTest, FullRotationTurnsOnceClockwiseEveryFourSecondsWithoutPause) {
  GameObject& g = Element();
  auto& a = g.AddComponent<UIRectTransformFullRotationAnimator>();
  StepFrame();
  a.StartAnimation();
  StepTo(1);
  // One turn in 4 s is 90 degrees a second, negative for clockwise. The angle is taken from the
  // animator, which reports three quarters of a turn as -270.
  EXPECT_NEAR(a.EulerAngles().z, -90, 0.01f);
  StepTo(3);
  EXPECT_NEAR(a.EulerAngles().z, -270, 0.01f);
  StepTo(5);
  // Each turn counts from 0 again, so 5 s reads -90 and not -450.
  EXPECT_NEAR(a.EulerAngles().z, -90, 0.01f) << "the second turn began at once at 4 s";
  a.StopAnimation();
  EXPECT_NEAR(a.EulerAngles().z, 0, 1e-6f);
}

TEST_F(AnimatorTimingTest, TextAlphaBreathesAndStopRestoresIt) {
  GameObject& g = Element();
  auto& text = g.AddComponent<Text>();
  auto& a = g.AddComponent<UITextAlphaAnimator>();
  StepFrame();
  a.StartAnimation();
  StepTo(0.4);
  // Half alpha at 0.4 s is the low point checked; stopping there must bring back the full 1 at
  // once, without any further frame.
  EXPECT_NEAR(text.GetColor().a, 0.5f, 1e-4f);
  a.StopAnimation();
  EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
}

// The image and the label tint share one body; each must find and restore its own graphic,
// and a rest colour other than white must come back as it was.
TEST_F(AnimatorTimingTest, ImageAndTextTintReachTheAnimationColourAndStopRestoresEach) {
  // No channel is 0 or 1, so a colour left over from the animation, or a reset to white, cannot
  // pass for the restored one.
  const Color rest{0.2f, 0.4f, 0.6f, 0.8f};
  GameObject& pictured = Element("Picture");
  auto& image = pictured.AddComponent<Image>();
  image.SetColor(rest);
  auto& tintImage = pictured.AddComponent<UIImageColorAnimator>();
  GameObject& labelled = Element("Label");
  auto& text = labelled.AddComponent<Text>();
  text.SetColor(rest);
  auto& tintText = labelled.AddComponent<UITextColorAnimator>();
  StepFrame();
  tintImage.StartAnimation();
  tintText.StartAnimation();
  StepTo(0.4);
  // The two components have different types, so both are cast to their common base to run through
  // the same checks; the object's name in the message tells which one failed.
  for (Graphic* g : {static_cast<Graphic*>(&image), static_cast<Graphic*>(&text)}) {
    Color c = g->GetColor();
    EXPECT_NEAR(c.r, 1, 1e-4f) << g->gameObject().Name();
    EXPECT_NEAR(c.g, 0, 1e-4f) << g->gameObject().Name();
    EXPECT_NEAR(c.a, 1, 1e-4f) << g->gameObject().Name();
  }
  StepTo(0.6);
  tintImage.StopAnimation();
  tintText.StopAnimation();
  for (Graphic* g : {static_cast<Graphic*>(&image), static_cast<Graphic*>(&text)}) {
    Color c = g->GetColor();
    EXPECT_FLOAT_EQ(c.r, rest.r) << g->gameObject().Name();
    EXPECT_FLOAT_EQ(c.b, rest.b) << g->gameObject().Name();
    EXPECT_FLOAT_EQ(c.a, rest.a) << g->gameObject().Name();
  }
}

// Waypoints: delays 0 and 0.5 s, durations 1 and 1 s.
TEST_F(AnimatorTimingTest, AnchoredPathArrivesLeavesAndRepeatsFromWhereItEnded) {
  // The waypoints and the moving element share this parent, so their anchored positions are
  // measured in the same space and can be compared directly.
  GameObject& canvas = Element("Page");
  GameObject& w1 = GameObject::Create("Waypoint1", &canvas.transform());
  w1.AddComponent<RectTransform>().SetAnchoredPosition({100, 0});
  GameObject& w2 = GameObject::Create("Waypoint2", &canvas.transform());
  w2.AddComponent<RectTransform>().SetAnchoredPosition({100, 200});
  GameObject& finger = GameObject::Create("Finger", &canvas.transform());
  auto& rt = finger.AddComponent<RectTransform>();
  auto& a = finger.AddComponent<UIRectTransformAnchoredPositionAnimator>();
  a._uiRectTransformAnchoredPositionAnimatorDataArray = {
      {.Position = w1.GetComponent<RectTransform>(), .DelayUntilStart = 0, .Duration = 1},
      {.Position = w2.GetComponent<RectTransform>(), .DelayUntilStart = 0.5f, .Duration = 1},
  };
  StepFrame();
  a.StartAnimation();
  // The first leg runs from 0 to 1 s, the wait lasts until 1.5 s and the second leg ends at 2.5 s.
  // On the repeat the first leg starts from (100, 200), so half a second later it is at (100,
  // 100), and at 3.5 s it reaches (100, 0).
  struct { double t; Vector2 at; } table[] = {
      {0.5, {50, 0}}, {1.0, {100, 0}}, {1.5, {100, 0}}, {2.0, {100, 100}}, {2.5, {100, 200}},
      // the next path starts at 2.5 s from where the last ended: it heads back to waypoint 1
      {3.0, {100, 100}}, {3.5, {100, 0}},
  };
  for (auto& row : table) {
    StepTo(row.t);
    EXPECT_NEAR(rt.AnchoredPosition().x, row.at.x, 0.01f) << "at " << row.t;
    EXPECT_NEAR(rt.AnchoredPosition().y, row.at.y, 0.01f) << "at " << row.t;
  }
  a.StopAnimation();
  EXPECT_NEAR(rt.AnchoredPosition().y, 0, 1e-4f) << "stop puts it on the first waypoint";
}

TEST_F(AnimatorTimingTest, WorldPathHeadsForEachWaypointsLocalPosition) {
  GameObject& parent = GameObject::Create("Stand");
  // Moving the parent to x 10 makes the waypoint's local and world positions differ; with the
  // parent at the origin the test could not tell which of them is used.
  parent.transform().SetPosition({10, 0, 0});
  GameObject& w1 = GameObject::Create("Waypoint1", &parent.transform());
  w1.transform().SetLocalPosition({2, 0, 0});  // world x 12, but the walk goes to x 2
  GameObject& mover = GameObject::Create("Mover");
  auto& a = mover.AddComponent<TransformWorldPositionAnimator>();
  a._repeat = false;
  a._transformWorldPositionAnimatorDataArray = {{.Position = &w1.transform(), .DelayUntilStart = 0.25f, .Duration = 1}};
  StepFrame();
  a.StartAnimation();
  // The 0.25 s delay has just run out, so the mover still stands at its start. One second of
  // travel then ends at 1.25 s.
  StepTo(0.25);
  EXPECT_NEAR(mover.transform().Position().x, 0, 1e-4f);
  StepTo(1.25);
  EXPECT_NEAR(mover.transform().Position().x, 2, 1e-4f);
  StepTo(1.5);
  // Without repeat the animator must report itself finished once the path is done.
  EXPECT_FALSE(a.Animating());
}

}  // namespace
}  // namespace jk::testing
