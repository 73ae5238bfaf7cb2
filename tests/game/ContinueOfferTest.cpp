// The continue offer in the round: once per round after a crash while a video is loaded (the
// crossing's other tests have none and go straight to game over), and a continued round goes
// on from where it crashed.
#include <gtest/gtest.h>

#include "ads/AdController.h"
#include "game/GameFixture.h"
#include "platform/device/Application.h"
#include "ui/UIGameContinue.h"

namespace jk::testing {
namespace {

class ContinueOfferTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Settings::Set("AdNetwork", "_fill", "Always");
    Settings::Set("Network", "_reachability", "Online");
    Settings::Set("UITutorial", "_tutorialEnabled", false);
  }
  void TearDown() override {
    Application::ClearInternetReachabilityOverride();
    GameFixture::TearDown();
  }
  UIController& ui() { return *UIController::Instance(); }
  void Crash() {
    world().GameOver();
    StepSeconds(1.1);  // the game-over animation
  }
};

TEST_F(ContinueOfferTest, OncePerRoundAndOnlyWithAVideo) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  StepSeconds(1);
  ASSERT_TRUE(AdController::Instance()->IsRewardBasedVideoAdLoaded());
  PlaceCar({2, -10, 0}, WorldController::DrivingDirection::Up);
  Crash();
  ASSERT_EQ(ui().ActiveUI(), UIController::UIType::GameContinue);
  EXPECT_EQ(world().CurrentGameState(), WorldController::GameStateType::GameOverAnimation);

  ui().GetUIGameContinue()->Yes();  // a debug build continues without the video
  StepFrame();
  int cars = 0;
  for (Transform* child : world().transform().Children())
    cars += child->gameObject().ActiveInHierarchy() && child->gameObject().GetComponent<Vehicle>();
  EXPECT_EQ(cars, 0) << "the board is cleared for the continued round";
  StepSeconds(1.1);
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::Game);
  EXPECT_EQ(world().CurrentGameState(), WorldController::GameStateType::GameContinuePlaying);

  Crash();  // the same round again: straight to game over
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::GameOver);
  EXPECT_EQ(world().CurrentGameState(), WorldController::GameStateType::GameOver);

  ui().DisplayUIGame();  // the next round may be offered one again
  StepUntilPlaying();
  Crash();
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::GameContinue);
}

}  // namespace
}  // namespace jk::testing
