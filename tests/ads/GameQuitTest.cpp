// The round controller's quit events pass the same age and opt-out check as every other.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AnalyticsService.h"
#include "ads/UIPrivacyController.h"
#include "game/GameFixture.h"

namespace jk::testing {
namespace {

// Quits the game by pausing the engine and compares what becomes of the quit events for a child
// and for an adult. The settings pick a debug build and its age range before the game is built, so
// no form has to be filled in. The child's test reads the trace, where an event that was held back
// still shows with its reason, while the adult's reads the file the service records to.
class GameQuit : public GameFixture {
 protected:
  void QuitAfterFirstMenuVisit(const char* range) {
    Settings::Set("GameController", "_buildType", "DebugBuild");
    Settings::Set("UIPrivacyController", "_debugAgeRangeType", range);
    BuildGame();
    StepFrame();
    Save::Data().GamePlayCounter = 1;
    Engine::Instance().SetPaused(true);
    StepFrame();
    Engine::Instance().SetPaused(false);
  }
};

TEST_F(GameQuit, AChildsQuitIsNotRecorded) {
  QuitAfterFirstMenuVisit("YoungerThanThirteen");
  ASSERT_EQ(UIPrivacyController::Instance()->AgeRange(), UIPrivacyController::AgeRangeType::YoungerThanThirteen);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::FilePath()));
  // Only the quit events: the game screen sends its own as the round starts.
  auto events = TraceEvents("analytics");
  // Searching back from position 0 can match just the start of the name, so GameQuit and
  // GameQuitBeforeEngagement both stay.
  std::erase_if(events, [](const nlohmann::json& e) { return e["name"].get<std::string>().rfind("GameQuit", 0) != 0; });
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "GameQuit");
  EXPECT_EQ(events[0]["sent"], false);
  EXPECT_EQ(events[0]["reason"], "under 13");
}

TEST_F(GameQuit, AnAdultsQuitIsRecordedWithTheEarlyQuit) {
  QuitAfterFirstMenuVisit("EighteenAndOlder");
  std::ifstream in(AnalyticsService::FilePath());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"event\":\"GameQuit\""), std::string::npos) << text;
  EXPECT_LT(text.find("\"event\":\"GameQuit\""), text.find("\"event\":\"GameQuitBeforeEngagement\"")) << text;
}

}  // namespace
}  // namespace jk::testing
