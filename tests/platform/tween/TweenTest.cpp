// Single tweens: clocks, kills, ids, targets, handles and the value kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "TweenTestSupport.h"

namespace jk {
namespace {

using TweenTest = testing::TweenFixture;

// The tween is made before the first Frame, so that frame's full 0.1 s counts: five frames reach
// half of the 1 s duration and ten reach its end.
TEST_F(TweenTest, DefaultEaseIsOutQuadOnGameTime) {
  Transform& t = Make("Mover").transform();
  Tween& tw = Tweens::Move(t, {10, 0, 0}, 1.0f);
  EXPECT_EQ(tw.GetEase(), Ease::OutQuad);
  EXPECT_FALSE(tw.IsRealTime());
  Frames(5, 0.1);
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-4);  // OutQuad(0.5) = 0.75
  Frames(5, 0.1);
  EXPECT_EQ(t.Position().x, 10.0f);
  // The finished tween must leave the runner within the same Update that lands it, with no extra
  // frame to clear it out.
  EXPECT_EQ(TweenRunner::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, MadeDuringAFrameStartsAtZeroTimeInThatFrame) {
  Transform& t = Make("Mover").transform();
  Frame(0.1);
  // These two lines do the first half of the fixture's Frame by hand, so the tween can be made
  // between the clock's advance and the tween stage.
  _now += Time::SecondsToTicks(0.1);
  Time::AdvanceTo(_now);  // the next frame has begun: time advanced, components run...
  Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  TweenRunner::Instance().Update();  // ...then this frame's tween stage
  // Had the frame's 0.1 s been counted, a linear 0.5 s move would already stand at 0.2.
  EXPECT_EQ(t.Position().x, 0.0f);
  Frame(0.25);
  EXPECT_NEAR(t.Position().x, 0.5f, 1e-5);
  Frame(0.25);
  EXPECT_EQ(t.Position().x, 1.0f);
}

TEST_F(TweenTest, ZeroDurationLandsAtOnceEvenWhenPaused) {
  Transform& t = Make("Panel").transform();
  Time::SetTimeScale(0);
  int completed = 0;
  Tweens::Scale(t, Vector3{2, 2, 1}, 0).OnComplete([&] { ++completed; });
  Tweens::Move(t, {0, 1000, 0}, 0).SetUpdate(true);
  // The clock has not advanced since the tweens were made, and the time scale is 0, so landing
  // here depends on the zero duration and not on elapsed time.
  TweenRunner::Instance().Update();
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(t.Position(), (Vector3{0, 1000, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TweenRunner::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeRunsAtTimeScaleZeroWhileGameTimeStandsStill) {
  Transform& screen = Make("Screen").transform();
  Transform& car = Make("Car").transform();
  Time::SetTimeScale(0);
  TweenHandle real = Tweens::Scale(screen, 0.0f, 0.14f).SetUpdate(true).SetEase(Ease::OutBack);
  TweenHandle game = Tweens::Move(car, {5, 0, 0}, 0.5f);
  // Nine frames are just enough to pass the 0.14 s duration of the real-time tween, while game
  // time gains nothing.
  Frames(9, 1.0 / 60);  // 0.15 s
  EXPECT_FALSE(real.IsActive());
  EXPECT_EQ(screen.LocalScale(), Vector3::Zero());
  EXPECT_TRUE(game.IsPlaying());
  EXPECT_EQ(car.Position().x, 0.0f);
  Time::SetTimeScale(1);
  // Thirty frames of 1/60 s make up the whole 0.5 s, so the car arrives on time if the paused
  // frames added nothing to its clock.
  Frames(30, 1.0 / 60);
  EXPECT_EQ(car.Position().x, 5.0f);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsAndNeverCompletes) {
  Transform& t = Make("Mover").transform();
  int completed = 0;
  TweenHandle h = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(3, 0.1);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  // Twenty more frames run well past the 1 s end. A tween still alive would reach 10 and complete;
  // this one must stay at 3, where three linear steps of 0.1 s left it.
  Frames(20, 0.1);
  EXPECT_NEAR(t.Position().x, 3.0f, 1e-4);
  EXPECT_EQ(completed, 0);
  h.Kill(true);  // stale: nothing to complete any more
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
  Transform& t = Make("Mover").transform();
  std::vector<std::string> log;
  Tween& tw = Tweens::Move(t, {10, 0, 0}, 1.0f).OnStart([&] { log.push_back("start"); }).OnComplete([&] {
    log.push_back("complete");
  });
  tw.Kill(true);  // before it ever stepped: still starts, then ends
  EXPECT_EQ(t.Position().x, 10.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
  // Further frames must not step the killed tween again, which would add entries to the log.
  Frames(3, 0.1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, KillByIdAndTargetCountOnlyLiveRootTweens) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  Tweens::Move(a.transform(), {1, 0, 0}, 1).SetId("scale");
  Tweens::Scale(a.transform(), 2.0f, 1).SetId("scale");
  Tweens::Move(b.transform(), {1, 0, 0}, 1).SetId("scale");
  Tweens::Move(b.transform(), {1, 0, 0}, 1).SetId("other");
  Tween& step = Tweens::Scale(b.transform(), 3.0f, 1).SetId("scale");  // made before its sequence
  Tweens::NewSequence().SetId("scale").Append(step);
  // The four are both tweens on a, the plain move on b, and the sequence. The step carries the
  // same id but was taken over by Append, so it is not counted as a fifth.
  EXPECT_EQ(Tweens::Kill("scale"), 4);  // the step inside the sequence goes with it, not on its own
  EXPECT_EQ(Tweens::Kill("scale"), 0);
  EXPECT_EQ(Tweens::Kill(""), 0);
  EXPECT_TRUE(Tweens::IsTweening("other"));
  Tweens::Scale(a.transform(), 2.0f, 1);
  Tweens::ToColor(b.AddComponent<SpriteRenderer>(), Color::Black(), 1);
  // The tweens were made on a Transform and a SpriteRenderer, yet the kill is given the
  // GameObject: matching goes by the object that owns the component.
  EXPECT_EQ(Tweens::KillTarget(b), 2);  // "other" and the colour: both on b's object
  EXPECT_EQ(Tweens::KillTarget(a), 1);
  EXPECT_EQ(TweenRunner::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  Transform& t = Make("Mover").transform();
  TweenHandle old = Tweens::Move(t, {1, 0, 0}, 0.1f);
  Frames(2, 0.1);
  ASSERT_FALSE(old.IsActive());
  // The pool hands the freed slot straight back out.
  Tween& fresh = Tweens::Scale(t, 5.0f, 1.0f);
  TweenHandle now = fresh;
  // Both calls go through the stale handle and must do nothing. If either reached the slot's new
  // owner, the scale tween would stop playing or jump to its end.
  old.Kill();
  old.Complete();
  EXPECT_TRUE(now.IsPlaying());
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_EQ(now.Get(), &fresh);
}

TEST_F(TweenTest, ADestroyedTargetStopsTheTweenWithoutTouchingIt) {
  GameObject& car = Make("Car");
  SpriteRenderer& sprite = car.AddComponent<SpriteRenderer>();
  int completed = 0;
  TweenHandle move = Tweens::Move(car.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  // The fade's update and the move's completion share one counter, so a value still at 1 after the
  // destruction shows that neither callback ran again.
  TweenHandle fade = Tweens::Fade(sprite, 0, 1.0f).OnUpdate([&] { ++completed; });
  Frame(0.1);
  ASSERT_EQ(completed, 1);  // the fade's update
  Vector3 where = car.transform().Position();
  GameObject::Destroy(&car);  // marked: the object is still there until the frame ends
  Frames(20, 0.1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(car.transform().Position(), where);
}

TEST_F(TweenTest, RotateTakesTheShortWayOrTheRawAngles) {
  Transform& t = Make("Wheel").transform();
  t.SetRotation(350);
  Tweens::Rotate(t, 10, 1.0f).SetEase(Ease::Linear);
  Frames(5, 0.1);
  // From 350 to 10 the short way is +20 degrees, so halfway is 350 + 10 = 360.
  EXPECT_NEAR(t.Rotation(), 360.0f, 1e-3);  // through 0, not back through 180
  Frames(5, 0.1);
  EXPECT_NEAR(Mathf::DeltaAngle(t.Rotation(), 10), 0.0f, 1e-3);

  // A full turn, twice: the second starts from the angle as reported (0), not −360.
  t.SetRotation(0);
  for (int turn = 0; turn < 2; ++turn) {
    Tweens::Rotate(t, -360, 1.0f, RotateMode::Raw).SetEase(Ease::Linear);
    Frames(5, 0.1);
    // A second turn starting from -360 would have no distance to cover and would read -360 here
    // instead of -180.
    EXPECT_NEAR(t.Rotation(), -180.0f, 1e-3) << "turn " << turn;
    Frames(5, 0.1);
    EXPECT_NEAR(t.Rotation(), -360.0f, 1e-3) << "turn " << turn;
  }
  // A raw start is read as reported, in [0, 360): −90 is 270, so reaching 0 takes −270°.
  t.SetRotation(-90);
  Tweens::Rotate(t, 0, 1.0f, RotateMode::Raw).SetEase(Ease::Linear);
  Frames(5, 0.1);
  EXPECT_NEAR(t.Rotation(), 135.0f, 1e-3);
}

TEST_F(TweenTest, EulerRotationTurnsEachAxisTheShortWay) {
  Vector3 euler{10, 270, 0};
  Tweens::ToRotation([&] { return euler; }, [&](Vector3 v) { euler = v; }, Vector3{350, 0, 90}, 1.0f)
      .SetEase(Ease::Linear);
  Frames(5, 0.1);
  // Halfway on each axis: x goes 10 to 350 by -20, giving 0; y goes 270 to 0 by +90, giving 315; z
  // goes 0 to 90, giving 45.
  EXPECT_NEAR(euler.x, 0.0f, 1e-3);
  EXPECT_NEAR(euler.y, 315.0f, 1e-3);
  EXPECT_NEAR(euler.z, 45.0f, 1e-3);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColorTweensAllFour) {
  SpriteRenderer& s = Make("Overlay").AddComponent<SpriteRenderer>();
  s.SetColor({1, 0, 0, 0});
  Tweens::Fade(s, 0.75f, 0.2f).SetEase(Ease::Linear);
  Frame(0.1);
  // The new colour keeps the current alpha and changes red to green. A fade that wrote back a
  // whole colour saved at its start would bring the red back.
  s.SetColor({0, 1, 0, s.GetColor().a});  // someone else recolours it mid-fade
  Frame(0.1);
  EXPECT_EQ(s.GetColor(), (Color{0, 1, 0, 0.75f}));
  Tweens::ToColor(s, Color{0.2f, 0.4f, 0.6f, 1}, 0.1f);
  Frame(0.1);
  EXPECT_EQ(s.GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndRelativeAddsToIt) {
  Transform& t = Make("Label").transform();
  Tweens::MoveLocal(t, {0, 30, 0}, 0.2f).SetRelative().SetDelay(0.3f).SetEase(Ease::Linear);
  Frame(0.1);
  t.SetLocalPosition({5, 5, 0});  // moved during the delay
  Frame(0.1);
  EXPECT_EQ(t.LocalPosition(), (Vector3{5, 5, 0}));
  // Three more frames bring the total to 0.5 s, the 0.3 s delay plus the 0.2 s move. The end is
  // the position found after the delay plus the offset: 5 + 30 = 35.
  Frames(3, 0.1);
  EXPECT_EQ(t.LocalPosition(), (Vector3{5, 35, 0}));
}

TEST_F(TweenTest, GenericAccessorsFloatSetterAndDelayedCall) {
  float fill = 0;
  Vector2 size{10, 10};
  std::vector<float> seen;
  Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.2f);
  Tweens::To([&] { return size; }, [&](Vector2 v) { size = v; }, Vector2{20, 0}, 0.2f).SetEase(Ease::Linear);
  Tweens::Float(2, 4, 0.2f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  int called = 0;
  Tweens::DelayedCall(0.3f, [&] { ++called; });
  Frame(0.1);
  // Halfway from (10, 10) to (20, 0); the two components move in opposite directions.
  EXPECT_EQ(size, (Vector2{15, 5}));
  Frame(0.1);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_EQ(seen, (std::vector<float>{3, 4}));  // made before the frame: the first step is a full one
  EXPECT_EQ(called, 0);
  Frame(0.1);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTheRunnerSteps) {
  Transform& t = Make("Panel").transform();
  // Hide finishes, then a zero-length tween snaps the scale: both in the same frame.
  Tweens::Scale(t, 2.0f, 0.1f).OnComplete([&] { Tweens::Scale(t, 0.0f, 0).SetId("snap"); });
  TweenHandle victim = Tweens::Move(t, {9, 9, 0}, 1.0f);
  // The handle is captured by value, so the callback holds its own copy and kills a different
  // tween while the runner is in the middle of its step.
  Tweens::DelayedCall(0.1f, [victim] { victim.Kill(); });
  Frame(0.1);
  EXPECT_EQ(t.LocalScale(), Vector3::Zero());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FALSE(Tweens::IsTweening("snap"));

  // In one long explicit step, a tween started by a callback has not lived through it.
  Transform& u = Make("Other").transform();
  TweenHandle later;
  Tweens::DelayedCall(0.1f, [&] { later = Tweens::Move(u, {5, 0, 0}, 1.0f); });
  // The delay ends 0.1 s into this 0.5 s step. If the new move were given the remaining 0.4 s, u
  // would already have left 0.
  TweenRunner::Instance().Update(0.5f, 0.5f);
  EXPECT_TRUE(later.IsPlaying());
  EXPECT_EQ(u.Position().x, 0.0f);
}

TEST_F(TweenTest, ACallbackThatKillsItsOwnTweenEndsItThere) {
  Transform& t = Make("Mover").transform();
  int completed = 0;
  // The handle is declared first because the callback captures it by reference. It is assigned
  // before Update runs, so OnStart finds it filled in.
  TweenHandle self;
  self = Tweens::Move(t, {1, 0, 0}, 0).OnStart([&] { self.Kill(); }).OnComplete([&] { ++completed; });
  TweenRunner::Instance().Update();
  // A zero-length move would land on 1 in this very step, so x staying at 0 shows the kill in
  // OnStart takes effect before any value is written.
  EXPECT_EQ(t.Position().x, 0.0f);
  EXPECT_EQ(completed, 0);

  std::vector<int> ran;
  SequenceHandle seq;
  seq = Tweens::NewSequence()
            .AppendCallback([&] { ran.push_back(1); seq.Kill(); })
            .AppendCallback([&] { ran.push_back(2); })
            .OnComplete([&] { ran.push_back(3); });
  // Neither callback takes up time, so one step could run the whole sequence. The kill inside the
  // first must hold back the second and the completion too.
  TweenRunner::Instance().Update(0.1f, 0.1f);
  EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
  Transform& t = Make("Mover").transform();
  Tween& tw = Tweens::Move(t, {1, 0, 0}, 0.4f).SetEase(Ease::Linear);
  TweenHandle h = tw;
  Frame(0.1);
  h.Get()->Pause();
  EXPECT_FALSE(h.IsPlaying());
  // The pause lasts 0.5 s, longer than the whole 0.4 s tween, so any leaked time would show.
  // Progress stays at 0.1 / 0.4 = 0.25, and the last three frames supply the missing 0.3 s.
  Frames(5, 0.1);
  EXPECT_NEAR(t.Position().x, 0.25f, 1e-5);
  h.Get()->Play();
  Frames(3, 0.1);
  EXPECT_EQ(t.Position().x, 1.0f);
}

}  // namespace
}  // namespace jk
