// Timed routines against the frame clock.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace jk
