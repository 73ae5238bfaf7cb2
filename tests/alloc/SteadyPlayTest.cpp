// The frames of a round that something happens in, a coin saved or a car crashing, touch the
// heap not at all from the main thread once the first of their kind has gone by. (The save
// is written on a thread of its own, whose allocations are not the frame's.)
#include <gtest/gtest.h>

#include "AllocCounter.h"
#include "game/Civilian.h"
#include "game/GameFixture.h"
#include "platform/device/Application.h"

namespace jk::testing {
namespace {

class SteadyPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::NoRound);
    StepFrame();
    // Only the update is counted here; the trace file writes JSON of its own.
    Trace::Close();
    drawEvery = 1;
    Engine::Instance().SetRenderEnabled(false);
  }
  // Main-thread allocations made by body.
  template <class Body> uint64_t Allocations(Body body) {
    uint64_t before = bench::ThreadAllocationCount();
    body();
    return bench::ThreadAllocationCount() - before;
  }
};

TEST_F(SteadyPlayTest, ACoinIsSavedWithoutAllocatingAfterTheFirst) {
  game().AddCoin(1, 0.2f);
  StepSeconds(0.5);
  for (int coin = 0; coin < 20; ++coin) {
    EXPECT_EQ(Allocations([&] { game().AddCoin(1, 0.2f); }), 0u) << "coin " << coin;
    // The frame after reports the write; in a headless run it waits for it too.
    EXPECT_EQ(Allocations([&] { StepFrame(); }), 0u) << "frame after coin " << coin;
  }
  SaveGameController::Instance()->WaitForSaves();
  SaveGameData back;
  ASSERT_EQ(SaveGameFile::Read(FileIO::ReadAllText(SaveGameController::SavePath()).value_or(""), &back),
            SaveGameFile::ReadResult::Loaded);
  EXPECT_EQ(back.Coin, 21);
}

// Two cars meeting and a car running down a walker: the bursts of smoke, the damage flashes,
// the crash sounds and the brakes, from the frame they meet until the smoke has cleared.
TEST_F(SteadyPlayTest, CrashesAllocateNothingOnceOneOfEachKindHasGoneBy) {
  using Dir = WorldController::DrivingDirection;
  auto crash = [&] {
    Vehicle& a = PlaceCar({1, -2, 0}, Dir::Up);
    Vehicle& b = PlaceCar({1.3f, -1.7f, 0}, Dir::Left);
    GameObject* g = pools().GetPooledObject(PoolController::PoolType::Civilian);
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
    Civilian& walker = *g->GetComponent<Civilian>();
    walker.Setup(Dir::Right, false);
    Vehicle& c = PlaceCar({26, -5, 0}, Dir::Left);
    c.transform().SetPosition(walker.transform().Position() + Vector3{-0.6f, 0, 0});
    uint64_t n = Allocations([&] { StepSeconds(1.5); });
    EXPECT_TRUE(a.Crashed() && b.Crashed() && c.Crashed());
    EXPECT_FALSE(walker.IsAlive());
    pools().ReturnAllPooledObjects();
    StepFrame();
    return n;
  };
  for (int warm = 0; warm < 2; ++warm) crash();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(crash(), 0u) << "crash " << i;
}

}  // namespace
}  // namespace jk::testing
