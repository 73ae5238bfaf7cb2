// The missions inside the real crossing: the score feeds them through AddScore and every
// round start resets the current one.
#include "game/GameFixture.h"
#include "progress/MissionAsset.h"
#include "progress/MissionController.h"
#include "platform/ui/Text.h"
#include "ui/UIConfirm.h"
#include "ui/UIGame.h"

namespace jk::testing {
namespace {

using Type = MissionController::MissionType;

// Tests here call StartAtMission7 first, since it builds the game whose MissionController instance
// missions() dereferences without a null check.
class MissionPlayTest : public GameFixture {
 protected:
  // The shipped chain, with the record at Mission7 (score 50 in one round).
  void StartAtMission7() {
    // The record is filled after the game is built and before it is stepped into play, so that
    // play begins with Mission7 current.
    BuildGame(Start::OrdinaryRound);
    UIController::Instance()->_firstUI = UIController::UIType::Game;
    // Missions 1 to 6 are stored as finished, with the counter at its target and the reward
    // claimed, so Mission7 is the one that can become unclaimed.
    const int targets[] = {10, 15, 20, 25, 30, 40};
    for (int i = 0; i < 6; ++i) {
      Save::Data().MissionCounterArray[static_cast<size_t>(i)] = targets[i];
      Save::Data().MissionClaimedCounterArray[static_cast<size_t>(i)] = 1;
    }
    // The enumeration counts from zero, so 6 is Mission7 and its counter is entry 6.
    Save::Data().CurrentMissionType = 6;
    StepUntilPlaying();
  }
  MissionController& missions() { return *MissionController::Instance(); }
};

TEST_F(MissionPlayTest, TheScoreMovesTheMissionAndAFinishedOneStopsCountingForTheRound) {
  StartAtMission7();
  ASSERT_EQ(missions().CurrentMissionType(), Type::Mission7);
  ASSERT_EQ(missions().CurrentMissionData()->MaxCounter, 50);
  // Sixteen gains of 5 take the score to 80. The first nine keep the counter equal to the score,
  // the tenth reaches 50 and moves on to Mission8, and the last six must leave Mission8 at 0.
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
  // A second start while the round is at 20 points: the score and entry 6 both return to 0, while
  // the current mission stays.
  world().StartGame();
  EXPECT_EQ(Save::Data().Score, 0);
  EXPECT_EQ(Save::Data().MissionCounterArray[6], 0) << "the score mission counts one round at a time";
  EXPECT_EQ(missions().CurrentMissionType(), Type::Mission7);
  EXPECT_EQ(Save::Data().MissionCounterArray[5], 40) << "a finished mission keeps its target as its count";
}

// The counter update refreshes the game screen's mission line and plays its highlight.
TEST_F(MissionPlayTest, TheMissionLineFollowsTheCounterAndShowsTheFinishedMission) {
  StartAtMission7();
  UIGame& hud = *UIGame::Instance();
  EXPECT_EQ(hud._missionContentText->GetText(), "Score 50 points in one round");
  EXPECT_EQ(hud._missionCurrentCounterText->GetText(), "0");
  EXPECT_EQ(hud._missionMaxCounterText->GetText(), "/50");
  game().AddScore(5, 0);
  EXPECT_EQ(hud._missionCurrentCounterText->GetText(), "5");
  // One gain before and nine here make 50, so Mission7 is finished. Mission8 is current by now,
  // yet the line keeps the old text and blanks both numbers.
  for (int i = 0; i < 9; ++i) game().AddScore(5, 0);
  EXPECT_EQ(hud._missionContentText->GetText(), "Score 50 points in one round") << "the finished mission's text";
  EXPECT_EQ(hud._missionCurrentCounterText->GetText(), "");
  EXPECT_EQ(hud._missionMaxCounterText->GetText(), "");
  EXPECT_TRUE(hud._missionCompleteText->gameObject().ActiveSelf());
  // The score is now 55, and this further update must not replace the completion notice with
  // Mission8's line.
  game().AddScore(5, 0);
  EXPECT_TRUE(hud._missionCompleteText->gameObject().ActiveSelf()) << "it stays until the next round";
}

// The reset-game confirmation starts the chain over, so the first mission counts again
// rather than the controller carrying on from the mission it had reached.
TEST_F(MissionPlayTest, AGameResetStartsTheChainAgainAtTheFirstMission) {
  StartAtMission7();
  UIConfirm& confirm = *UIController::Instance()->GetUIConfirm();
  confirm.ResetGame();
  confirm.Yes();
  EXPECT_EQ(missions().CurrentMissionType(), Type::Mission1);
  EXPECT_FALSE(missions().IsMissionUnclaimed());
  EXPECT_EQ(Save::Data().MissionCounterArray, (std::array<int32_t, 50>{}));
  // Five is below the first target of 10, so the count is stored in entry 0 and the chain stays at
  // Mission1.
  missions().UpdateMissionCounter(Type::Mission1, 5, MissionController::MissionCounterType::SetToCounter);
  EXPECT_EQ(Save::Data().MissionCounterArray[0], 5);
  EXPECT_EQ(Save::Data().CurrentMissionType, 0);
}

}  // namespace
}  // namespace jk::testing
