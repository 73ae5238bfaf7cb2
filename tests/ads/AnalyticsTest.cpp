// Which events reach the analytics file, and how big the file may grow.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/PrivacyFixture.h"
#include "platform/device/Application.h"

namespace jk::testing {
namespace {

// Sends events through AnalyticsController::CustomEvent and looks at what lands in the file at
// AnalyticsService::FilePath(). Build starts the controllers, and FillAndSubmit then answers the
// age gate, which decides whether later events are written; an event sent before that answer
// leaves no file. The two tests on a debug build give no answer and still get their events
// recorded, so they look only at how the file is kept. Months count from zero, hence 6 for July.
constexpr int kJuly = 6;

// Every event name the game may send.
const char* const kAllEvents[] = {
    "GameFirstPlay", "UIGame", "UIGameContinue", "UIGameContinueYes", "UIGameOver", "UITutorial", "UIMission",
    "UIMissionClaimed", "UIMissionMultipleClaimed", "UIShop", "UIShopItemBought", "UIShopItemMultipleBought",
    "UIConfirmRewardAd", "UIConfirmRewardAdYes", "UIConfirmMission", "UIConfirmMissionYes",
    "UIMarketingCrossPromotionSaw", "UIMarketingCrossPromotionClicked", "GameQuit", "GameQuitBeforeEngagement",
};

using Analytics = PrivacyFixture;

TEST_F(Analytics, AnAdultsEventsAreRecordedInOrderWithTheLocalTime) {
  Build();
  FillAndSubmit(kJuly, "4", "1980");
  AnalyticsController::CustomEvent("GameFirstPlay");
  AnalyticsController::CustomEvent("UIGame");
  EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"GameFirstPlay", "UIGame"}));
  // The raw line is compared too, because RecordedEvents gives back only the names: this pins the
  // member order and the time format, which has no zone suffix.
  std::ifstream in(AnalyticsService::FilePath());
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, R"({"time":"2026-06-15T10:30:00","event":"GameFirstPlay"})");
  EXPECT_EQ(AnalyticsController::Instance()->Sent(), 2);
  EXPECT_EQ(AnalyticsController::Instance()->Last(), "UIGame");
}

TEST_F(Analytics, ATeenagersEventsAreRecorded) {
  Build();
  FillAndSubmit(kJuly, "4", "2011");
  // The recorded time falls before the July birthday, so a player born in 2011 counts as 14 here.
  ASSERT_EQ(gate().AgeRange(), Range::ThirteenToSeventeen);
  AnalyticsController::CustomEvent("UIShop");
  EXPECT_EQ(RecordedEvents(), (std::vector<std::string>{"UIShop"}));
}

TEST_F(Analytics, OptingOutSuppressesEveryEvent) {
  Build();
  // Switched before FillAndSubmit, so that the choice is part of the submitted answer.
  gate()._portraitPersonalDataToggle->SetIsOn(false);
  FillAndSubmit(kJuly, "4", "1980");
  for (const char* e : kAllEvents) AnalyticsController::CustomEvent(e);
  // A missing file is stricter than an empty one: a suppressed event must not even create it.
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::FilePath()));
  EXPECT_EQ(AnalyticsController::Instance()->Sent(), 0);
}

TEST_F(Analytics, AChildUnderThirteenSendsNothingNotEvenGameQuit) {
  Build();
  FillAndSubmit(kJuly, "4", "2016");
  for (const char* e : kAllEvents) AnalyticsController::CustomEvent(e);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::FilePath()));
}

// Before the answer the player may be a child, so nothing is recorded yet.
TEST_F(Analytics, NothingIsRecordedWhileTheAgeIsUnknown) {
  Build();
  ASSERT_TRUE(gate().GateShown());
  AnalyticsController::CustomEvent("UIGame");
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::FilePath()));
}

TEST_F(Analytics, TheFileKeepsTheNewestTenThousandLines) {
  Build(GameController::BuildType::DebugBuild);
  const size_t extra = 3;
  // With a limit of 10,000 this sends E0 to E10002; E0, E1 and E2 fall out, so the file starts at
  // E3.
  for (size_t i = 0; i < AnalyticsService::kMaxLines + extra; ++i) AnalyticsController::CustomEvent("E" + std::to_string(i));
  std::vector<std::string> events = RecordedEvents();
  ASSERT_EQ(events.size(), AnalyticsService::kMaxLines);
  EXPECT_EQ(events.front(), "E" + std::to_string(extra));
  EXPECT_EQ(events.back(), "E" + std::to_string(AnalyticsService::kMaxLines + extra - 1));
}

TEST_F(Analytics, ALastLineCutShortDoesNotSwallowTheNext) {
  Build(GameController::BuildType::DebugBuild);
  {
    // The second line has no newline, as after a write cut off midway. The inner block closes the
    // stream before the next event is appended.
    std::ofstream out(AnalyticsService::FilePath(), std::ios::binary);
    out << R"({"time":"2026-06-15T10:00:00","event":"UIGame"})" << "\n" << R"({"time":"2026-06-)";
  }
  AnalyticsController::CustomEvent("UIGameOver");
  std::vector<std::string> events = RecordedEvents();
  // The broken piece still counts as a line. Were the new event joined onto it, there would be two
  // entries and UIGameOver would be lost.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "UIGame");
  EXPECT_EQ(events[2], "UIGameOver");
}

}  // namespace
}  // namespace jk::testing
