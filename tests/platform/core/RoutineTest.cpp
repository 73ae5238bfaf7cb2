// Timed routines against the frame clock.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace jk {
namespace {

class Host : public ComponentOf<Host> {};

class RoutineTest : public testing::EngineFixture {
 protected:
  Host& MakeHost() { return GameObject::Create("Host").AddComponent<Host>(); }
};

Routine WaitGame(float s, uint64_t* wokeAt) {
  co_await WaitSeconds{s};
  *wokeAt = Time::FrameCount();
}
Routine WaitReal(float s, uint64_t* wokeAt) {
  co_await WaitRealSeconds{s};
  *wokeAt = Time::FrameCount();
}

TEST_F(RoutineTest, GameTimeWaitLandsOnItsFrame) {
  uint64_t woke = 0;
  MakeHost().StartRoutine(WaitGame(1.5f, &woke));
  StepFrames(89);
  EXPECT_EQ(woke, 0u);
  StepFrame();
  EXPECT_EQ(woke, 90u);  // 90 frames of 1/60 s make 1.5 s exactly, not a frame late
}

TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
  uint64_t game = 0, real = 0;
  Host& h = MakeHost();
  h.StartRoutine(WaitGame(0.5f, &game));
  h.StartRoutine(WaitReal(0.5f, &real));
  Time::SetTimeScale(0);
  StepSeconds(2);
  EXPECT_EQ(game, 0u);
  EXPECT_EQ(real, 30u);
  Time::SetTimeScale(1);
  StepSeconds(0.5);
  EXPECT_EQ(game, 150u);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndNextFrameWaitsAFrame) {
  std::vector<uint64_t> frames;
  auto r = [](std::vector<uint64_t>* f) -> Routine {
    f->push_back(Time::FrameCount());
    co_await NextFrame{};
    f->push_back(Time::FrameCount());
    co_await NextFrame{};
    f->push_back(Time::FrameCount());
  };
  StepFrame();
  MakeHost().StartRoutine(r(&frames));
  EXPECT_EQ(frames, (std::vector<uint64_t>{1}));
  StepFrames(3);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
  bool flag = false;
  std::vector<int> steps;
  auto inner = [](std::vector<int>* s) -> Routine {
    s->push_back(2);
    co_await WaitSeconds{0.1f};
    s->push_back(3);
  };
  auto outer = [&](std::vector<int>* s) -> Routine {
    s->push_back(1);
    co_await inner(s);
    s->push_back(4);
    co_await WaitUntil{[&] { return flag; }};
    s->push_back(5);
  };
  MakeHost().StartRoutine(outer(&steps));
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  StepSeconds(0.2);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  flag = true;
  StepFrame();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoutineTest, StopsByHandleAndWithItsObject) {
  uint64_t a = 0, b = 0;
  Host& h1 = MakeHost();
  Host& h2 = MakeHost();
  RoutineHandle ha = h1.StartRoutine(WaitGame(0.1f, &a));
  h2.StartRoutine(WaitGame(0.1f, &b));
  h1.StopRoutine(ha);
  h2.gameObject().SetActive(false);  // deactivating an object ends its routines
  StepSeconds(0.5);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);
  h1.StopRoutine(ha);  // a stale handle is harmless
}

TEST_F(RoutineTest, RoutineMayStopItselfAndDestroyItsObject) {
  int after = 0;
  Host& h = MakeHost();
  auto r = [](Host* host, int* after) -> Routine {
    co_await NextFrame{};
    GameObject::Destroy(&host->gameObject());
    host->StopAllRoutines();
    ++*after;  // runs on until it suspends; the stop takes effect then
    co_await NextFrame{};
    ++*after;
  };
  h.StartRoutine(r(&h, &after));
  StepFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);
}

// An idle loop sleeps until this time, so it has to be the earliest wake of any kind, in
// real time whatever the time scale.
TEST_F(RoutineTest, NextWakeIsTheEarliestWaitInRealTime) {
  auto real = [](float s) -> Routine { co_await WaitRealSeconds{s}; };
  auto game = [](float s) -> Routine { co_await WaitSeconds{s}; };
  auto nested = [](float s) -> Routine {
    auto inner = [](float t) -> Routine { co_await WaitRealSeconds{t}; };
    co_await inner(s);
  };
  auto nextFrame = []() -> Routine { co_await NextFrame{}; };
  auto until = []() -> Routine { co_await WaitUntil{[] { return false; }}; };
  struct Case {
    const char* name;
    float timeScale;
    std::function<void(Host&)> start;
    int64_t expectedFromNow;  // -1: never
  };
  const Case cases[] = {
      {"nothing waits", 1, [](Host&) {}, -1},
      {"real-time wait", 1, [&](Host& h) { h.StartRoutine(real(0.5f)); }, 500'000},
      {"game time at half speed takes twice as long", 0.5f, [&](Host& h) { h.StartRoutine(game(0.5f)); }, 1'000'000},
      {"game time stands still", 0, [&](Host& h) { h.StartRoutine(game(0.5f)); }, -1},
      {"the earliest of several", 1,
       [&](Host& h) {
         h.StartRoutine(real(0.7f));
         h.StartRoutine(game(0.25f));
         h.StartRoutine(real(0.4f));
       },
       250'000},
      {"a nested routine's own wait", 1, [&](Host& h) { h.StartRoutine(nested(0.2f)); }, 200'000},
      {"next frame", 1,
       [&](Host& h) {
         h.StartRoutine(real(0.5f));
         h.StartRoutine(nextFrame());
       },
       0},
      {"a condition checked every frame", 1, [&](Host& h) { h.StartRoutine(until()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepFrames(3);
    Time::SetTimeScale(c.timeScale);
    Host& h = MakeHost();
    c.start(h);
    int64_t wake = RoutineRunner::Instance().NextWakeRealTicks();
    if (c.expectedFromNow < 0) EXPECT_EQ(wake, INT64_MAX);
    else EXPECT_EQ(wake - Time::RealTicks(), c.expectedFromNow);
    GameObject::DestroyImmediate(&h.gameObject());
    Time::SetTimeScale(1);
  }
}

// Holds `N` bytes of its own across a wait, so its frame is at least that big.
template <size_t N>
Routine Hold(char fill, int* seen) {
  std::array<char, N> bytes;
  bytes.fill(fill);
  co_await NextFrame{};
  *seen += bytes.front() == fill && bytes.back() == fill;
}
Routine Nest(int depth, int* finished) {
  if (depth > 0) co_await Nest(depth - 1, finished);
  co_await WaitSeconds{10};
  ++*finished;
}

TEST_F(RoutineTest, FramesOfEndedRoutinesAreReusedNotTakenFromTheHeapAgain) {
  // Small and mid-sized frames come from the pool; a frame too big for it goes to the heap
  // each time and must not count as a pooled block. Nested chains are stopped halfway, so
  // every frame of the chain has to find its way back.
  int seen = 0, finished = 0;
  size_t pooledAfterFirstRound = 0;
  for (int round = 0; round < 20; ++round) {
    Host& h = MakeHost();
    for (int i = 0; i < 4; ++i) {
      h.StartRoutine(Hold<16>('a', &seen));
      h.StartRoutine(Hold<900>('b', &seen));
      h.StartRoutine(Hold<5000>('c', &seen));
    }
    h.StartRoutine(Nest(3, &finished));
    Host& other = MakeHost();
    RoutineHandle chain = other.StartRoutine(Nest(5, &finished));
    StepFrame();
    other.StopRoutine(chain);
    GameObject::Destroy(&h.gameObject());
    StepFrame();
    ASSERT_EQ(RoutineRunner::Instance().Count(), 0u) << "round " << round;
    if (round == 0) pooledAfterFirstRound = RoutineFramePool::HeapBlocks();
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), pooledAfterFirstRound) << "round " << round;
  }
  EXPECT_EQ(seen, 20 * 12);  // every frame kept its bytes across the wait
  EXPECT_EQ(finished, 0);
  EXPECT_GT(pooledAfterFirstRound, 0u);
  EXPECT_EQ(RoutineFramePool::BlockSize(5000), 5000u);  // not pooled
}

TEST_F(RoutineTest, StartsAndStopsDuringAPassAreSeenInTheRightFrame) {
  // The pass walks the routines as they stood when it began: one started by a routine
  // resumes from the next frame on, one stopped by a routine earlier in the pass never runs.
  std::vector<std::string> log;
  Host& h = MakeHost();
  RoutineHandle victim;
  auto late = [](std::vector<std::string>* log) -> Routine {
    log->push_back("late starts");
    co_await NextFrame{};
    log->push_back("late resumes");
  };
  auto killer = [&](std::vector<std::string>* log) -> Routine {
    co_await NextFrame{};
    log->push_back("killer resumes");
    h.StopRoutine(victim);
    h.StartRoutine(late(log));
  };
  auto victimBody = [](std::vector<std::string>* log) -> Routine {
    co_await NextFrame{};
    log->push_back("victim resumes");
  };
  h.StartRoutine(killer(&log));
  victim = h.StartRoutine(victimBody(&log));
  StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"killer resumes", "late starts"}));
  StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"killer resumes", "late starts", "late resumes"}));
  EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);
}

}  // namespace
}  // namespace jk
