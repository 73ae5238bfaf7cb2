// The missions screen: rows cloned from the template, their looks, the claim with its three
// coin animations and their timings, and the presses that must do nothing.
#include <cmath>

#include "platform/core/Time.h"
#include "ui/MissionScreenFixture.h"

namespace jk::testing {
namespace {

using MissionScreenTest = MissionScreenFixture;
using Type = MissionController::MissionType;
using Animation = Mission::CoinAnimationType;

// Builds the missions screen over small tables and claims rewards on it, following the rows, the
// balance, the claimed flags and the trace through game time. Build takes the index of the current
// mission, the progress counters, the claimed flags and the table, then waits for the entry
// animation. A claim with coins or a counting label pays at once but blocks hiding and scrolling
// until the row shows its claimed look. Timing tests therefore note the game time right after
// ClaimReward and step frames from there.
TEST_F(MissionScreenTest, OneRowPerPlayableMissionClonedFromTheTemplate) {
  Build(0, {}, {}, {{10, 5}, {15, 5}, {20, 10}, {25, 10}, {30, 15}}, Type::Mission4);
  ASSERT_EQ(screen->MissionArray().size(), 4u) << "rows up to the last playable mission";
  const char* names[] = {"Mission", "Mission (2)", "Mission (3)", "Mission (4)"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RowAt(i).gameObject().Name(), names[i]);
    EXPECT_EQ(RowAt(i).Index(), i);
    // The goals rise by five a row, so the fourth row, i = 3, reads "Score 25 points".
    EXPECT_EQ(RowAt(i)._contentText->GetText(), "Score " + std::to_string(10 + 5 * i) + " points");
  }
  EXPECT_EQ(RowAt(1)._coinRewardText->GetText(), "5");
  // A clone that kept the template's pointers would pass a press or a text on to the first row.
  EXPECT_NE(RowAt(1)._missionButton, RowAt(0)._missionButton) << "each clone has parts of its own";
}

TEST_F(MissionScreenTest, TheListStartsAtTheTopAndGoesBackThereOnHide) {
  // Thirteen table entries with Mission12 as the last playable one give twelve rows, enough for
  // the list to scroll.
  std::vector<Row> rows(13, Row{10, 5});
  Build(0, {}, {}, rows, Type::Mission12);
  ScrollRect& scroll = *screen->MissionScrollRect();
  EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-4);
  scroll.SetNormalizedPosition({0, 0.2f});
  EXPECT_EQ(ui().UIStack(), (std::vector<UIController::UIType>{UIController::UIType::Display, UIController::UIType::Mission}));
  // No frame is stepped between hiding and the checks, so Hide(false) has to reset the list and
  // leave the stack within the call. A normalized y of 1 is the top.
  screen->Hide(false);
  EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-4);
  EXPECT_EQ(ui().UIStack(), (std::vector<UIController::UIType>{UIController::UIType::Display}));
}

TEST_F(MissionScreenTest, RowsShowLockedCurrentCompleteAndClaimedLooks) {
  // Mission1 claimed, Mission2 complete (the chain moved on), Mission3 current at 4/20,
  // Mission4 locked right after it, Mission5 locked further on.
  Build(2, {10, 15, 4}, {1}, {{10, 5}, {15, 5}, {20, 10}, {25, 10}, {30, 15}, {35, 15}}, Type::Mission5);
  struct Look {
    bool locked, lockImage, lockInfo, interactable, reward, tapToClaim, claimed;
    const char* counter;
  };
  // The current row stays pressable though unfinished, since a press on it plays the not-yet
  // effect. The last two rows have no stored counter and read 0.
  const Look want[] = {
      {false, false, false, false, false, false, true, "10/10"},
      {false, false, false, true, true, true, false, "15/15"},
      {false, false, false, true, true, false, false, "4/20"},
      {true, false, true, false, true, false, false, "0/25"},
      {true, true, false, false, true, false, false, "0/30"},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(RowAt(i).gameObject().Name());
    Mission& m = RowAt(i);
    EXPECT_EQ(m._lockedBackgroundGameObject->ActiveSelf(), want[i].locked);
    // The lock picture and the lock hint are looked at for locked rows alone; the table's values
    // for them in open rows are not compared.
    if (want[i].locked) {
      EXPECT_EQ(m._lockedImageGameObject->ActiveSelf(), want[i].lockImage);
      EXPECT_EQ(m._lockedInfoTextGameObject->ActiveSelf(), want[i].lockInfo);
    }
    EXPECT_EQ(m._missionButton->Interactable(), want[i].interactable);
    EXPECT_EQ(m._rewardContainerGameObject->ActiveSelf(), want[i].reward);
    EXPECT_EQ(m._tapToClaimTextGameObject->ActiveSelf(), want[i].tapToClaim);
    EXPECT_EQ(m._claimedTextGameObject->ActiveSelf(), want[i].claimed);
    EXPECT_EQ(m._counterText->GetText(), want[i].counter);
  }
}

// Reward 35 sliding over 0.4 s: 20 coins, 0.025 s apart (0.4 / 20 = 0.02 is below the
// minimum), and the claimed look at 0.025 × 19 + 0.4 = 0.875 s.
TEST_F(MissionScreenTest, SlideToCoinIconTimings) {
  Build(1, {50}, {}, {{50, 35}, {60, 40}}, Type::Mission2);
  const int coinsBefore = Save::Data().Coin;
  RowAt(0).ClaimReward();
  EXPECT_EQ(Save::Data().Coin, coinsBefore + 35) << "the balance takes the reward at once";
  EXPECT_FALSE(HideEnabled());
  ui().UIHide();
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::Mission) << "the back action waits for the coins";
  EXPECT_FALSE(screen->MissionScrollRect()->Enabled()) << "the list stands still while coins fly";

  const PoolController::PoolData* pool = PoolController::Instance()->Pool(PoolController::PoolType::Coin);
  std::vector<GameObject*> flying;
  // No frame has passed since the claim, yet all the coins are already active, including those
  // that leave later. A reward of 35 is capped at 20 coins.
  for (GameObject* g : pool->PooledGameObjectList)
    if (g->ActiveInHierarchy()) flying.push_back(g);
  ASSERT_EQ(flying.size(), 20u) << "no more than 20 coins";
  // Start positions are taken before the first frame, because they are what moved() measures
  // against.
  std::vector<Vector3> start;
  for (GameObject* g : flying) start.push_back(g->transform().Position());

  // Coin i leaves the row's icon at 0.025 × i: check each one frame before and after.
  double t0 = Time::GameTime();
  auto moved = [&](size_t i) { return (flying[i]->transform().Position() - start[i]).Magnitude() > 0.01f; };
  // Samples coins 1, 7, 13 and 19, leaving at 0.025, 0.175, 0.325 and 0.475 s.
  for (size_t i = 1; i < 20; i += 6) {
    double leave = 0.025 * static_cast<double>(i);
    // Each wait is worked out from the time already passed, so rounding to whole frames does not
    // add up. For coin 7 it stops at 0.170 s, and two frames later, at 0.180 s, the coin must be
    // on its way.
    StepFor(leave - (Time::GameTime() - t0) - kFrame);
    EXPECT_FALSE(moved(i)) << "coin " << i << " at " << Time::GameTime() - t0;
    StepFrames(2);
    EXPECT_TRUE(moved(i)) << "coin " << i << " at " << Time::GameTime() - t0;
  }
  // One frame before the last coin lands: it leaves at 0.475 s and flies for 0.4 s.
  StepFor(0.870 - (Time::GameTime() - t0));
  EXPECT_FALSE(ShowsClaimed(0)) << Time::GameTime() - t0;
  EXPECT_FALSE(HideEnabled());
  StepFor(0.875 - (Time::GameTime() - t0));
  EXPECT_TRUE(ShowsClaimed(0)) << Time::GameTime() - t0;
  EXPECT_TRUE(HideEnabled());
  EXPECT_TRUE(screen->MissionScrollRect()->Enabled());
  for (GameObject* g : flying) EXPECT_FALSE(g->ActiveInHierarchy()) << "every coin went back to its pool";
  EXPECT_EQ(RowAt(0)._coinRewardText->GetText(), "0") << "the reward counted down";
  EXPECT_EQ(Events("mission-coin").size(), 20u) << "one coin sound per coin";
}

TEST_F(MissionScreenTest, OnlyTextLastsByTheRewardsSize) {
  struct Case {
    int reward;
    double seconds;
  };
  // The cases fit 0.01 s per coin between 10 and 20, and 0.0025 s per coin above that: 21 gives
  // 0.8 + 0.0025 = 0.8025 s, and 100 gives 0.8 + 80 × 0.0025 = 1.0 s.
  const Case cases[] = {{100, 1.0}, {10, 0.7}, {20, 0.8}, {21, 0.8025}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    TearDown();
    SetUp();
    Build(1, {5}, {}, {{5, c.reward}, {10, 5}}, Type::Mission2, Animation::OnlyText);
    RowAt(0).ClaimReward();
    EXPECT_NEAR(RowAt(0).AnimationDuration(), c.seconds, 1e-6);
    double t0 = Time::GameTime();
    StepFor(c.seconds / 2);
    int shown = std::stoi(RowAt(0)._coinRewardText->GetText());
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, c.reward) << "the label counts down";
    // Stops on a whole frame at least one frame short of the end. For 0.8025 s that is
    // floor(159.5) = 159 frames, or 0.795 s; two more frames reach 0.805 s, just past it.
    StepFor(std::floor((c.seconds - kFrame) / kFrame) * kFrame - (Time::GameTime() - t0));
    EXPECT_FALSE(ShowsClaimed(0)) << Time::GameTime() - t0;
    StepFrames(2);
    EXPECT_TRUE(ShowsClaimed(0)) << Time::GameTime() - t0;
    EXPECT_EQ(RowAt(0)._coinRewardText->GetText(), "0");
    EXPECT_TRUE(HideEnabled());
    EXPECT_EQ(Events("mission-coin").size(), 0u) << "no coins fly";
  }
}

// Reward 35 rising over 0.4 s: spacing 0.4 / 20 = 0.02; claimed at 0.4 / 3 + 0.02 × 19.
TEST_F(MissionScreenTest, RisingCoinTimings) {
  Build(1, {50}, {}, {{50, 35}, {60, 40}}, Type::Mission2, Animation::RisingCoin);
  RowAt(0).ClaimReward();
  const double claimedAt = 0.4 / 3 + 0.02 * 19;
  double t0 = Time::GameTime();
  // The claimed look is due at about 0.5133 s, between two frames. 102 whole frames fit, less one
  // makes 0.505 s, and two more frames reach 0.515 s.
  StepFor(std::floor(claimedAt / kFrame) * kFrame - kFrame);
  EXPECT_FALSE(ShowsClaimed(0)) << Time::GameTime() - t0;
  StepFrames(2);
  EXPECT_TRUE(ShowsClaimed(0)) << Time::GameTime() - t0;
  EXPECT_EQ(Events("mission-coin").size(), 20u);
}

TEST_F(MissionScreenTest, TheThirdClaimOfTheGameIsAMultipleClaim) {
  Build(3, {10, 15, 20}, {}, {{10, 5}, {15, 5}, {20, 10}, {25, 10}}, Type::Mission4, Animation::OnlyText);
  // Reading the trace also empties it, so events from building the screen are not counted below.
  Events("analytics");
  for (int i = 0; i < 3; ++i) {
    RowAt(i).ClaimReward();
    // Longer than the longest of the three text animations, 0.7 s for a reward of 10. A claim made
    // while another still runs would be ignored.
    StepFor(1.0);
  }
  std::vector<std::string> want = {"UIMissionClaimed", "UIMissionClaimed", "UIMissionMultipleClaimed"};
  EXPECT_EQ(Analytics(), want);
  EXPECT_EQ(Save::Data().Coin, 20);
}

TEST_F(MissionScreenTest, ASecondTapDuringAClaimAnimationDoesNothing) {
  Build(2, {10, 15}, {}, {{10, 5}, {15, 5}, {20, 10}}, Type::Mission3);
  TapRow(0);
  ASSERT_EQ(Save::Data().MissionClaimedCounterArray[0], 1) << "a tap on the row claims";
  Events("analytics");
  // Both another finished row and the claiming row itself are tapped; the balance must stay at the
  // first reward of 5.
  TapRow(1);
  TapRow(0);
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[1], 0);
  EXPECT_EQ(Save::Data().Coin, 5);
  EXPECT_TRUE(Analytics().empty());
  StepFor(1.0);
  TapRow(1);
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[1], 1) << "once the first claim is over the next one works";
  EXPECT_EQ(Save::Data().Coin, 10);
}

TEST_F(MissionScreenTest, ARowCutByTheWindowEdgeIgnoresTaps) {
  // Enough rows to scroll: all finished, none claimed.
  std::vector<Row> rows;
  std::vector<int> counters;
  // Every playable row is finished, so a refused claim can only be due to the row's position.
  for (int i = 0; i < 12; ++i) {
    rows.push_back({10, 5});
    counters.push_back(10);
  }
  rows.push_back({10, 5});
  Build(12, counters, {}, rows, Type::Mission12);
  ScrollRect& scroll = *screen->MissionScrollRect();
  RectTransform& content = *scroll.Content();
  // Scroll so that the second row is cut in half by the window's top edge.
  Canvas::ForceUpdateCanvases();
  Rect window = scroll.Viewport()->ScreenBounds();
  Rect row1 = RowAt(1).gameObject().GetComponent<RectTransform>()->ScreenBounds();
  float scale = canvas->ScaleFactor();
  // The distance from the row's middle up to the window's top edge, measured on screen and divided
  // by the canvas scale, because the anchored position is in canvas units.
  float shift = (window.yMax() - (row1.y + row1.height / 2)) / scale;
  content.SetAnchoredPosition({0, content.AnchoredPosition().y + shift});
  // Lays the moved content out again before the row's place in the window is asked for.
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(RowAt(1).InsideWindow());
  RowAt(1).ClaimReward();
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[1], 0);
  // A refused press must not start a claim, which would block hiding.
  EXPECT_TRUE(HideEnabled());
  EXPECT_TRUE(RowAt(2).InsideWindow());
  RowAt(2).ClaimReward();
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[2], 1) << "a row wholly inside the window claims";
}

TEST_F(MissionScreenTest, APressOnAnUnfinishedMissionPlaysTheNotYetEffectOnce) {
  Build(0, {4}, {}, {{10, 5}, {15, 5}}, Type::Mission2);
  Text& label = *RowAt(0)._incompleteText;
  EXPECT_FLOAT_EQ(label.Alpha(), 0);
  RowAt(0).ClaimReward();
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[0], 0);
  EXPECT_TRUE(HideEnabled());
  StepFor(0.21);  // 0.01 s to clear, 0.2 s to fade in
  EXPECT_NEAR(label.Alpha(), 1, 1e-3);
  EXPECT_NEAR(label.transform().LocalScale().x, 1.05f, 1e-3);
  RowAt(0).ClaimReward();  // while it plays: not started again
  // 0.61 s after the first press.
  StepFor(0.4);
  EXPECT_NEAR(label.Alpha(), 1, 1e-3) << "held";
  // 0.91 s after the first press the label is gone. Had the second press started the effect again,
  // it would be only 0.70 s old here.
  StepFor(0.3);
  EXPECT_NEAR(label.Alpha(), 0, 1e-3);
  EXPECT_NEAR(label.transform().LocalScale().x, 1, 1e-3);
}

TEST_F(MissionScreenTest, ACustomRewardEndsClaimedAndGrantsNothing) {
  Build(1, {3}, {}, {{3, 0, Reward::Custom}, {10, 5}}, Type::Mission2);
  // No frame is stepped before the checks: with no coins to animate, the row turns claimed, and
  // hiding and scrolling are free, as soon as the call returns.
  RowAt(0).ClaimReward();
  EXPECT_TRUE(ShowsClaimed(0));
  EXPECT_EQ(Save::Data().Coin, 0);
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[0], 1);
  EXPECT_TRUE(HideEnabled());
  EXPECT_TRUE(screen->MissionScrollRect()->Enabled());
}

TEST_F(MissionScreenTest, LockedAndNotYetReachedRowsIgnorePresses) {
  Build(1, {10, 15}, {}, {{10, 5}, {15, 5}, {20, 10}}, Type::Mission3);
  RowAt(2).ClaimReward();  // locked
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray[2], 0);
  RowAt(0).ClaimReward();
  // Lets the first claim finish, so that the next press is refused because the row is claimed and
  // not because an animation is running.
  StepFor(1);
  RowAt(0).ClaimReward();  // claimed already
  EXPECT_EQ(Save::Data().Coin, 5);
}

}  // namespace
}  // namespace jk::testing
