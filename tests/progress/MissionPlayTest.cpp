// The missions inside the real crossing: the score feeds them through AddScore and every
// round start resets the current one.
#include "game/GameFixture.h"
#include "progress/MissionAsset.h"
#include "progress/MissionController.h"

namespace jk::testing {
namespace {

using Type = MissionController::MissionType;

class MissionPlayTest : public GameFixture {
 protected:
  // The shipped chain, with the record at Mission7 (score 50 in one round).
  void StartAtMission7() {
    BuildGame(Start::OrdinaryRound);
    const int targets[] = {10, 15, 20, 25, 30, 40};
    for (int i = 0; i < 6; ++i) {
      Save::Data().MissionCounterArray[static_cast<size_t>(i)] = targets[i];
      Save::Data().MissionClaimedCounterArray[static_cast<size_t>(i)] = 1;
    }
    Save::Data().CurrentMissionType = 6;
    StepUntilPlaying();
  }
  MissionController& missions() { return *MissionController::Instance(); }
};

TEST_F(MissionPlayTest, TheScoreMovesTheMissionAndAFinishedOneStopsCountingForTheRound) {
  StartAtMission7();
  ASSERT_EQ(missions().CurrentMissionType(), Type::Mission7);
  ASSERT_EQ(missions().CurrentMissionData()->MaxCounter, 50);
  for (int score = 5; score <= 80; score += 5) {
    game().AddScore(5, 0);
    ASSERT_EQ(Save::Data().Score, score);
    if (score < 50) {
      EXPECT_EQ(missions().CurrentMissionData()->CurrentCounter, score);
    } else {
      EXPECT_EQ(missions().CurrentMissionType(), Type::Mission8) << score;
      EXPECT_EQ(Save::Data().MissionCounterArray[6], 50);
      EXPECT_EQ(Save::Data().MissionCounterArray[7], 0) << "later gains in the round change nothing: " << score;
      EXPECT_TRUE(missions().MissionCompleteDuringGameplay());
    }
  }
  EXPECT_TRUE(missions().IsMissionUnclaimed());
}

TEST_F(MissionPlayTest, ARoundStartResetsTheCurrentMissionAndLeavesFinishedOnesAlone) {
  StartAtMission7();
  for (int i = 0; i < 4; ++i) game().AddScore(5, 0);
  ASSERT_EQ(Save::Data().MissionCounterArray[6], 20);
  world().StartGame();
  EXPECT_EQ(Save::Data().Score, 0);
  EXPECT_EQ(Save::Data().MissionCounterArray[6], 0) << "the score mission counts one round at a time";
  EXPECT_EQ(missions().CurrentMissionType(), Type::Mission7);
  EXPECT_EQ(Save::Data().MissionCounterArray[5], 40) << "a finished mission keeps its target as its count";
}

}  // namespace
}  // namespace jk::testing
