// When the desktop loop runs its next frame: at the frame rate while anything happens,
// a few times a second on a still screen, never past a routine's wake time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FramePacer.h"

namespace jk {
namespace {

// Feeds hand-made frames to FramePacer and checks when it wants the next one and whether it calls
// itself idle. No real clock takes part: times are microsecond numbers carried in the frames, so
// the results can be compared exactly. Still makes a frame in which nothing happens, and After
// plays a run of them to build up quiet before the frame under test. Whole-number division makes
// this constant 16666.
constexpr int64_t kFrame60 = 1'000'000 / 60;

// Busy, presented, vsync and nextWake keep their defaults, so a test sets just the members that
// differ from a still frame.
FramePacer::Frame Still(int64_t time) {
  FramePacer::Frame f;
  f.time = time;
  f.targetFrameRate = 60;
  return f;
}

// Feeds `quiet` still frames, then returns the wait after `last`.
FramePacer::Wait After(FramePacer& pacer, int quiet, FramePacer::Frame last) {
  // The pacer remembers the quiet frames between calls; the results of these warm-up calls are not
  // needed.
  for (int i = 0; i < quiet; ++i) pacer.Next(Still(i * kFrame60));
  return pacer.Next(last);
}

TEST(FramePacerTest, PacesToTheFrameRateUntilTheScreenHasStoodStill) {
  const int settle = FramePacer::kQuietFramesBeforeIdle;
  const int64_t t = 5'000'000;
  // Takes a still frame at t, applies the change and returns it, so that a table row can state its
  // difference in place.
  auto with = [&](auto change) {
    FramePacer::Frame f = Still(t);
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    int quietBefore;
    FramePacer::Frame last;
    // A point in time, not a length: 30 fps gives 5,000,000 + 33,333 = 5,033,333.
    int64_t wantUntil;
    bool wantIdle;
  };
  // The judged frame counts towards the quiet run when it is still itself: after settle - 1 quiet
  // frames it completes the run and idles, after settle - 2 it is one short. Rows with settle
  // quiet frames start from an idle pacer.
  const Case cases[] = {
      {"a busy frame sleeps the rest of a 60 Hz frame", 0, with([](auto& f) { f.busy = true; }), t + kFrame60, false},
      {"30 fps target", 0, with([](auto& f) { f.busy = true; f.targetFrameRate = 30; }), t + 1'000'000 / 30, false},
      {"no target and no vsync falls back to 60 Hz", 0, with([](auto& f) { f.busy = true; f.targetFrameRate = -1; }),
       t + kFrame60, false},
      {"vsync paced a presented frame", 0,
       with([](auto& f) { f.presented = true; f.targetFrameRate = -1; f.vsync = true; }), t, false},
      {"vsync does not pace a frame that showed nothing", 0,
       with([](auto& f) { f.busy = true; f.targetFrameRate = -1; f.vsync = true; }), t + kFrame60, false},
      {"not yet still long enough", settle - 2, Still(t), t + kFrame60, false},
      {"still long enough", settle - 1, Still(t), t + FramePacer::kIdleFrameMicros, true},
      {"idle, but a routine wakes sooner", settle, with([](auto& f) { f.nextWake = f.time + 20'000; }), t + 20'000,
       true},
      {"a routine wanting every frame keeps the rate", settle, with([](auto& f) { f.nextWake = f.time; }),
       t + kFrame60, false},
      {"a new picture ends idling at once", settle, with([](auto& f) { f.presented = true; }), t + kFrame60, false},
      {"input ends idling at once", settle, with([](auto& f) { f.busy = true; }), t + kFrame60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pacer for each row, or the quiet run of one row would carry over into the next.
    FramePacer pacer;
    FramePacer::Wait w = After(pacer, c.quietBefore, c.last);
    EXPECT_EQ(w.until, c.wantUntil);
    EXPECT_EQ(w.idle, c.wantIdle);
  }
}

TEST(FramePacerTest, AfterActivityTheScreenMustStandStillAgainBeforeIdling) {
  FramePacer pacer;
  After(pacer, FramePacer::kQuietFramesBeforeIdle, Still(0));
  ASSERT_TRUE(pacer.Idle());
  FramePacer::Frame shown = Still(1'000'000);
  shown.presented = true;
  pacer.Next(shown);
  std::vector<bool> idle;
  // These frames are one microsecond apart, so it is their number, not the time gone by, that
  // brings idling back.
  for (int i = 1; i <= FramePacer::kQuietFramesBeforeIdle; ++i) idle.push_back(pacer.Next(Still(1'000'000 + i)).idle);
  // Index kQuietFramesBeforeIdle - 2 is the last frame but one, which must still run at the full
  // rate.
  EXPECT_FALSE(idle[FramePacer::kQuietFramesBeforeIdle - 2]);
  EXPECT_TRUE(idle.back());
}

}  // namespace
}  // namespace jk
