// The frames of a round that something happens in, a coin saved or a car crashing, touch the
// heap not at all from the main thread once the first of their kind has gone by. (The save
// is written on a thread of its own, whose allocations are not the frame's.)
#include <gtest/gtest.h>

#include "AllocCounter.h"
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

}  // namespace
}  // namespace jk::testing
