// What the screens do over time and to the record: the screen animation on real time, the
// counters, the continue offer's timer and No button, and the game over's bookkeeping.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ScreenFixture.h"
#include "ui/UIGameContinue.h"
#include "ui/UIGameOver.h"
#include "ui/UIMainMenu.h"
#include "ui/UIViewCoin.h"
#include "ui/UIViewScore.h"

namespace jk::testing {
namespace {

using UI = UIController::UIType;

class ScreenBehaviourTest : public ScreenFixture {
 protected:
  Transform& PanelOf(UIScreen& s) { return s.Animator()->Panel()->transform(); }
};

TEST_F(ScreenBehaviourTest, AScreenScalesInAndOutOnRealTimeWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  ui().DisplayUIMainMenu();
  Transform& panel = PanelOf(*ui().GetUIMainMenu());
  EXPECT_EQ(panel.LocalScale().x, 0) << "the scale-in starts from nothing";
  StepFrames(4);  // 0.067 s: on its way, overshooting is allowed
  EXPECT_GT(panel.LocalScale().x, 0.2f);
  StepFrames(5);  // 0.15 s
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 1);
  ui().DisplayUIOptions();
  StepFrames(3);  // 0.05 s of the 0.09 s; OutBack may swing past nothing
  EXPECT_LT(panel.LocalScale().x, 1);
  EXPECT_NE(panel.LocalScale().x, 0);
  StepFrames(3);
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 0) << "gone after 0.09 s";
  EXPECT_FALSE(panel.gameObject().ActiveSelf()) << "and switched off";
}

TEST_F(ScreenBehaviourTest, TheScoreCountsUpInGroupsAndEndsOnTheTarget) {
  ui().DisplayUIGame();
  UIViewScore& view = ui().gameObject().AddComponent<UIViewScore>();
  Text& label = ui().gameObject().AddComponent<Text>();
  view._scoreText = &label;
  StepFrame();
  Save::Data().Score = 1234;
  view.UpdateScoreText(0.25f);
  int last = -1;
  for (int i = 0; i < 16; ++i) {
    StepFrame();
    EXPECT_GE(view.ShownAmount(), last);
    last = view.ShownAmount();
  }
  EXPECT_EQ(label.GetText(), "1,234");
  // A new count starts from what is shown, and a paused game holds it.
  Save::Data().Score = 0;
  view.UpdateScoreText(1);
  StepFrames(30);
  int half = view.ShownAmount();
  EXPECT_GT(half, 400);
  EXPECT_LT(half, 800);
  Time::SetTimeScale(0);
  StepFrames(30);
  EXPECT_EQ(view.ShownAmount(), half);
  Time::SetTimeScale(1);
  Save::Data().Score = 2000;
  view.UpdateScoreText(0);
  StepFrame();
  EXPECT_EQ(label.GetText(), "2,000");
}

TEST_F(ScreenBehaviourTest, TheContinueOfferShowsNoAfterAMomentAndClosesWhenTheBarRunsOut) {
  ui().DisplayUIGame();
  ui().DisplayUIGameContinue();
  UIGameContinue& offer = *ui().GetUIGameContinue();
  ASSERT_EQ(ui().ActiveUI(), UI::GameContinue);
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_FALSE(offer._noButtonGameObject->ActiveSelf());
  StepFrames(41);  // 0.68 s
  EXPECT_FALSE(offer._noButtonGameObject->ActiveSelf());
  StepFrames(2);   // 0.72 s
  EXPECT_TRUE(offer._noButtonGameObject->ActiveSelf()) << "No shows after 0.7 s, also while paused";
  StepFrames(590);  // 9.93 s: 0.07 s left, below the 0.008 of the bar
  EXPECT_EQ(ui().ActiveUI(), UI::Game) << "the offer closed with about 0.08 s left";
  EXPECT_EQ(Time::TimeScale(), 1);
  ui().DisplayUIGameContinue();
  EXPECT_EQ(ui().ActiveUI(), UI::Game) << "one offer per round";
}

TEST_F(ScreenBehaviourTest, TheGameOverKeepsTheLastTenScoresAndTheBestOne) {
  SaveGameData& r = Save::Data();
  r.HighScore = 500;
  r.UIRateGameEnabled = false;  // from the fifth round the rate dialog would come up on top
  for (int round = 1; round <= 11; ++round) {
    ui().DisplayUIGame();
    r.Score = round * 10;
    ui().DisplayUIGameOver();
    ASSERT_EQ(ui().ActiveUI(), UI::GameOver);
    EXPECT_EQ(Time::TimeScale(), 0);
  }
  EXPECT_EQ(r.HighScore, 500);
  ASSERT_EQ(r.GameOverScoreList.size(), 10u);
  EXPECT_EQ(r.GameOverScoreList.front(), 110);
  EXPECT_EQ(r.GameOverScoreList.back(), 20);
  EXPECT_EQ(r.AdsDelayCounter, 0);
  EXPECT_EQ(game().GameOverCounter(), 11);
  r.Score = 1234567;
  ui().DisplayUIGame();
  ui().DisplayUIGameOver();
  EXPECT_EQ(r.HighScore, 1234567);
  EXPECT_EQ(ui().GetUIGameOver()->_scoreText->GetText(), "Score: 1,234,567");
  EXPECT_EQ(ui().GetUIGameOver()->_highScoreText->GetText(), "High Score: 1,234,567");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "Game", "GameOver"})) << "rounds do not pile up";
}

}  // namespace
}  // namespace jk::testing
