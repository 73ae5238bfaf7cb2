// The ad controller with the game's screens and the stand-in network, played through the
// calls the screens make and the network's own close control.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdPanel.h"
#include "ads/UIPrivacyController.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdNetworkView.h"
#include "platform/ui/Selectable.h"
#include "platform/core/Trace.h"
#include "progress/SaveGameController.h"
#include "progress/SaveGameData.h"
#include "support/TraceFile.h"
#include "ui/ScreenFixture.h"
#include "ui/UIConfirm.h"
#include "ui/UIGame.h"
#include "ui/UIGameContinue.h"
#include "ui/UIInfo.h"
#include "ui/UIViewCoin.h"

namespace jk::testing {
namespace {

using Range = UIPrivacyController::AgeRangeType;
using Video = AdController::RewardBasedVideoAdType;
using UI = UIController::UIType;

// Base of the ad tests: a reachable network, a built ad controller, a trace file and a player past
// the first round. No ad is requested until a test calls SetupAdmob, so tests can change formats,
// age range or fill before that.
class AdFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    // Set before the base fixture runs, so the connection is in place while screens and controller
    // are built.
    Application::SetInternetReachability(NetworkReachability::ViaLocalAreaNetwork);
    ScreenFixture::SetUp();
    BuildAdController();
    tracePath = ::testing::TempDir() + "jk-ads-trace-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
    // A file left by an earlier run would add its events to the counts read back by ReadTrace.
    std::filesystem::remove(tracePath);
    Trace::Open(tracePath);
    StepFrame();
    // Drops the lines logged during set-up, so that log checks see only what the test causes.
    Log::Clear();
    // Past a new player's first round, unless a test says otherwise.
    Save::Data().GamePlayCounter = 3;
    // These game overs go with the saved play counter above; the first-round test undoes both.
    game().IncrementGameOverCounter();
    game().IncrementGameOverCounter();
  }
  void TearDown() override {
    Trace::Close();
    // The override outlives the fixture object, so it is lifted here for the tests that follow.
    Application::ClearInternetReachabilityOverride();
    ScreenFixture::TearDown();
  }

  std::string tracePath;
  AdController& ads() { return *AdController::Instance(); }
  RewardBasedVideoAd& video() { return RewardBasedVideoAd::Instance(); }
  void SetUpAndLoad() {
    ads().SetupAdmob();
    StepSeconds(0.6);  // the stand-in answers after half a second
  }
  // The view's close control, as a finger presses it.
  void CloseAd() {
    // A failed ASSERT returns from this helper only. It keeps the press from running with no ad
    // up, but the calling test carries on.
    ASSERT_TRUE(MobileAds::FullScreenAdShowing());
    AdNetworkView::Instance()->CloseButton()->OnClick().Invoke();
    StepFrames(2);  // the network reports the close in the next frame
  }
  // Reads the last 200 log lines, so requests add up over a test; clear the log first to count
  // only new ones.
  std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const std::string& line : Log::Recent(200))
      if (line.find("AdNetwork: request") != std::string::npos) out.push_back(line);
    return out;
  }
  // A game over as the screens see it: the game screen, then the game-over screen.
  void GameOver() {
    // Skipped when the game screen is already up, so a test can prepare that screen itself.
    if (ui().ActiveUI() != UI::Game) Reach(UI::Game);
    ui().DisplayUIGameOver();
    StepFrame();
  }
  // Trace lines of one event (and one action, for ads) written so far.
  std::vector<nlohmann::json> ReadTrace(const std::string& event, const std::string& action = "") {
    std::vector<nlohmann::json> all = ReadTraceEvents(tracePath, event), out;  // each line is flushed
    // With no action given, all lines of the event pass; a line without an action field matches
    // only then.
    for (auto& j : all)
      if (action.empty() || j.value("action", "") == action) out.push_back(j);
    return out;
  }
  bool InterstitialShowing() {
    // Interstitial() is null-checked because this may be asked before SetupAdmob. Unlike
    // FullScreenAdShowing, it is not satisfied by a video.
    return ads().Interstitial() && ads().Interstitial()->GetState() == AdObject::State::Showing;
  }
};

// A player's age range and the text its ad requests must log.
struct TagCase {
  Range range;
  const char* tags;
  const char* extras;
};

class AdRequestTags : public AdFixture, public ::testing::WithParamInterface<TagCase> {};

TEST_P(AdRequestTags, EveryFormatCarriesTheTagsOfTheAgeRange) {
  const TagCase& c = GetParam();
  Save::Data().AgeRangeType = static_cast<int32_t>(c.range);
  ads().SetupAdmob();
  std::vector<std::string> requests = Requests();
  // One request per format: banner, interstitial and video. The assert also keeps the loop below
  // from passing on an empty list.
  ASSERT_EQ(requests.size(), 3u);
  // The brackets are part of the match, so an extra tag or extra fails as well as a missing one.
  const std::string expected = std::string("tags [") + c.tags + "] extras [" + c.extras + "]";
  for (const std::string& line : requests) EXPECT_NE(line.find(expected), std::string::npos) << line;
  // The video is asked for again when it closes, with the same tags.
  StepSeconds(0.6);
  ads().DisplayRewardBasedVideo(Video::Currency);
  StepFrame();
  // Cleared while the video is up, so the single request counted below can only come from the
  // close.
  Log::Clear();
  CloseAd();
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_NE(Requests()[0].find(expected), std::string::npos) << Requests()[0];
}

INSTANTIATE_TEST_SUITE_P(
    ByAge, AdRequestTags,
    ::testing::Values(TagCase{Range::YoungerThanThirteen, "child_directed", "max_ad_content_rating=PG"},
                      TagCase{Range::ThirteenToSeventeen, "", "tag_for_under_age_of_consent=true,max_ad_content_rating=T"},
                      TagCase{Range::EighteenAndOlder, "", ""}, TagCase{Range::None, "", ""}));

TEST_F(AdFixture, NoVideoIsLoadedBeforeTheAgeGateAndLoadsArriveInALaterFrame) {
  EXPECT_FALSE(ads().IsRewardBasedVideoAdLoaded());
  ads().SetupAdmob();
  StepFrame();
  EXPECT_FALSE(ads().IsRewardBasedVideoAdLoaded()) << "answered before its load time";
  StepSeconds(0.5);
  EXPECT_TRUE(ads().IsRewardBasedVideoAdLoaded());
  EXPECT_TRUE(ads().Interstitial()->IsLoaded());
}

TEST_F(AdFixture, AnUnfilledNetworkLeavesNothingToShow) {
  // Has to be set before the load, since the answer to the request is what is being tested.
  MobileAds::Config().fill = AdNetworkConfig::Fill::Never;
  SetUpAndLoad();
  EXPECT_FALSE(ads().IsRewardBasedVideoAdLoaded());
  // Failed shows that the network answered with nothing, rather than the request still being under
  // way.
  EXPECT_EQ(video().GetState(), AdObject::State::Failed);
  GameOver();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
}

// Two game overs 30 s of play apart show one interstitial; paused time does not count, and
// after 120 s of play the next may show.
TEST_F(AdFixture, InterstitialCoolDownCountsOnlyUnpausedGameTime) {
  SetUpAndLoad();
  GameOver();
  ASSERT_TRUE(InterstitialShowing());
  // The cool-down starts with the showing, not with the close.
  EXPECT_FALSE(ads().InterstitialReady());
  CloseAd();
  ui().DisplayUIGame();  // play again: the game-over screen resumes the clock as it goes
  StepSeconds(30);
  GameOver();
  EXPECT_FALSE(InterstitialShowing()) << "second game over within the cool-down";
  // 120 s less the 30 s played leaves 90; a restart would read 120.
  EXPECT_NEAR(ads().CoolDownSecondsLeft(), 90, 0.1) << "a refused call does not restart it";
  StepSeconds(200);  // the game-over screen has paused the game
  EXPECT_NEAR(ads().CoolDownSecondsLeft(), 90, 0.1);
  ui().DisplayUIGame();
  // Just over the 90 s left, so only play time can have finished the cool-down.
  StepSeconds(90.1);
  EXPECT_TRUE(ads().InterstitialReady());
  GameOver();
  EXPECT_TRUE(InterstitialShowing());
}

// An attempt counts even when nothing is loaded. Compare the mission question in the next test,
// where no attempt is made and the interstitial stays ready.
TEST_F(AdFixture, AnInterstitialNotLoadedStillStartsTheCoolDown) {
  GameOver();  // nothing requested yet
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  EXPECT_FALSE(ads().InterstitialReady());
  EXPECT_NEAR(ads().CoolDownSecondsLeft(), 120, 0.1);
}

// Players' trust: no interstitial over a question being answered, none at the end of a new
// player's first round, and none twice from one game over.
TEST_F(AdFixture, InterstitialsKeepThePlayersTrust) {
  SetUpAndLoad();
  Reach(UI::Game);
  ui().GetUIConfirm()->MissionComplete();
  ASSERT_EQ(ui().ActiveUI(), UI::Confirm);
  ads().DisplayInterstitial();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing()) << "over the mission question";
  EXPECT_TRUE(ads().InterstitialReady()) << "no attempt, no cool-down";
  // Closes the question, after which the same call may show an ad.
  ui().UIHide();
  ads().DisplayInterstitial();
  ads().DisplayInterstitial();
  EXPECT_TRUE(InterstitialShowing());
  EXPECT_NEAR(ads().CoolDownSecondsLeft(), 120, 0.1);
  CloseAd();
  int shown = 0;
  // Counted from the trace, because the showing state looks the same after one show or two. The
  // comparison adds 1 for an interstitial and 0 for a video.
  for (auto& j : ReadTrace("ad", "show")) shown += j["format"] == "interstitial";
  EXPECT_EQ(shown, 1) << "two calls in one frame show one";
}

TEST_F(AdFixture, ANewPlayersFirstRoundEndsWithoutAnInterstitial) {
  SetUpAndLoad();
  Save::Data().GamePlayCounter = 1;
  // Clears the game overs counted in SetUp; together with the play counter of 1 this makes the
  // player new again.
  game().ResetGameCounters();
  GameOver();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  ui().DisplayUIGame();
  GameOver();
  // No time was stepped in between, so this also shows that the withheld interstitial started no
  // cool-down.
  EXPECT_TRUE(InterstitialShowing()) << "the second round's game over may show one";
}

// On the main menu the back key would ask to quit; over an ad it only closes the ad.
TEST_F(AdFixture, TheBackKeyClosesAFullScreenAdNotTheScreenBeneath) {
  SetUpAndLoad();
  Reach(UI::MainMenu);
  ads().DisplayRewardBasedVideo(Video::Currency);
  StepFrame();
  ASSERT_TRUE(MobileAds::FullScreenAdShowing());
  // Pressed a frame into the video, so the close comes before any reward and the coins below stay
  // at 0.
  PressBack();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  EXPECT_EQ(ui().ActiveUI(), UI::MainMenu);
  EXPECT_EQ(Save::Data().Coin, 0);
  GameOver();
  ASSERT_TRUE(InterstitialShowing());
  PressBack();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  StepSeconds(0.6);
  EXPECT_TRUE(ads().Interstitial()->IsLoaded()) << "a new interstitial is asked for at close";
}

TEST_F(AdFixture, WithAdsSwitchedOffNoBannerNoInterstitialButCoinVideosPay) {
  SetUpAndLoad();
  Save::Data().AdsEnabled = false;
  // The banner is switched on, so its absence below can only be due to the ads being off.
  ads()._displayAdmobBannerAd = true;
  Reach(UI::Game);
  EXPECT_FALSE(ads().Banner()->Visible());
  EXPECT_FALSE(ads().OfflineBannerShown());
  ui().DisplayUIGameOver();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  // Ads switched off count as no attempt, so the cool-down is not started.
  EXPECT_TRUE(ads().InterstitialReady());
  // Switched off by the player is a normal state and logs nothing, unlike a format disabled in the
  // controller.
  EXPECT_FALSE(LogHas("AdController Error"));
  int coins = Save::Data().Coin;
  ads().DisplayRewardBasedVideo(Video::Currency);
  // Long enough to earn the reward; the test that closes at 4.5 s gets nothing.
  StepSeconds(5.1);
  CloseAd();
  EXPECT_EQ(Save::Data().Coin, coins + 20);
}

TEST_F(AdFixture, DisabledFormatsLogTheirTexts) {
  // The flags are cleared before SetupAdmob, which then requests nothing.
  ads()._admobBannerAd = false;
  ads()._admobInterstitialAd = false;
  ads()._admobRewardBasedVideoAd = false;
  ads().SetupAdmob();
  EXPECT_TRUE(Requests().empty());
  ads().HideBanner();
  // Must come before DisplayBanner, whose error would stay in the log and fail this check.
  EXPECT_FALSE(LogHas("AdController Error")) << "hiding a disabled banner says nothing";
  ads().DisplayBanner();
  EXPECT_TRUE(LogHas("AdController Error - Must enable admob banner ad."));
  ads().DisplayInterstitial();
  EXPECT_TRUE(LogHas("AdController Error - Must enable admob interstitial ad."));
  ads().DisplayRewardBasedVideo(Video::Currency);
  EXPECT_TRUE(LogHas("AdController Error - Must enable admob reward based video ad."));
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
}

TEST_F(AdFixture, OfflineTheBannerIsTheOfflineOne) {
  // Loaded while still online, so the network banner has its answer and only the lost connection
  // keeps it hidden.
  SetUpAndLoad();
  ads()._displayAdmobBannerAd = true;
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(game().CheckInternetAvailability());
  Reach(UI::Game);
  EXPECT_TRUE(ads().OfflineBannerShown());
  EXPECT_FALSE(ads().Banner()->Visible());
  ads()._noWifiBannerAdvertisementGameObject->GetComponent<Button>()->OnClick().Invoke();
  EXPECT_TRUE(LogHas("OpenURL: https://www.vestrel.example/games")) << "the offline banner opens the maker's page";
  ui().DisplayUIPause();  // the pause screen's refresh asks nothing while offline
  // Still the three requests of the set-up.
  EXPECT_TRUE(Requests().size() == 3u);
  Application::SetInternetReachability(NetworkReachability::ViaLocalAreaNetwork);
  ui().UIHide();
  ui().UIHide();  // the game screen's back action opens the pause screen again; close it
  // Hiding and displaying again makes the controller choose between the two banners anew, now that
  // the connection is back.
  ads().HideBanner();
  ads().DisplayBanner();
  EXPECT_FALSE(ads().OfflineBannerShown());
  EXPECT_TRUE(ads().Banner()->Visible()) << "online with the ad server's network answer";
  // With this flag off the offline banner is used even though the connection is up and an answer
  // is there.
  ads()._displayAdmobBannerAd = false;
  ads().DisplayBanner();
  EXPECT_TRUE(ads().OfflineBannerShown()) << "online without a custom banner or the network answer";
}

TEST_F(AdFixture, ACoinVideoWatchedToTheEndPays20CountedOverAQuarterSecond) {
  SetUpAndLoad();
  Reach(UI::MainMenu);
  ads().DisplayRewardBasedVideo(Video::Currency);
  StepSeconds(5.1);
  CloseAd();
  EXPECT_EQ(Save::Data().Coin, 20);
  EXPECT_EQ(SaveGameController::Instance(), nullptr);  // this fixture keeps the record in memory
  std::vector<nlohmann::json> coins = ReadTrace("coin");
  // The count-up runs over a quarter second but is traced once, with the final total.
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]["total"], 20);
  EXPECT_NEAR(coins[0]["duration"].get<double>(), 0.25, 1e-6);
  EXPECT_EQ(video().GetState(), AdObject::State::Loading) << "the next video is asked for at close";
}

TEST_F(AdFixture, AVideoClosedEarlyPaysNothing) {
  SetUpAndLoad();
  Reach(UI::MainMenu);
  ads().DisplayRewardBasedVideo(Video::Currency);
  // Half a second or so short of the watched case, to stay close to the reward without reaching
  // it.
  StepSeconds(4.5);
  CloseAd();
  EXPECT_EQ(Save::Data().Coin, 0);
}

// One way the continue video can end. A negative watchSeconds skips the loading, and info expects
// the Info screen on top, in which case screen is not compared.
struct ContinueCase {
  const char* name;
  double watchSeconds;  // < 0: no video loaded
  UIController::UIType screen;
  bool info;
};

class ContinueVideo : public AdFixture, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueVideo, EndsWhereThePlayerExpects) {
  const ContinueCase& c = GetParam();
  Settings::Set("GameController", "_buildType", "QABuild");
  // The controller already exists by now, so its own field is set along with the stored setting.
  game()._buildType = GameController::BuildType::QABuild;
  if (c.watchSeconds >= 0) SetUpAndLoad();
  Reach(UI::GameContinue);
  ASSERT_EQ(ui().ActiveUI(), UI::GameContinue);
  // Accepting the offer is what starts the video, when one is loaded.
  ui().GetUIGameContinue()->Yes();
  StepFrame();
  if (c.watchSeconds >= 0) {
    StepSeconds(c.watchSeconds);
    CloseAd();
  }
  // The back of the stack is the screen on top, which is the one the player sees.
  EXPECT_EQ(ui().UIStack().back(), c.info ? UI::Info : c.screen) << c.name;
  // The reward flag must be spent even in the watched case, or it would carry over to a later
  // video.
  EXPECT_FALSE(ads()._rewardBasedVideoAdGameContinueRewarded);
}

INSTANTIATE_TEST_SUITE_P(Ends, ContinueVideo,
                         ::testing::Values(ContinueCase{"watched", 5.1, UI::Game, false},
                                           ContinueCase{"closed early", 2, UI::GameOver, false},
                                           ContinueCase{"none loaded", -1, UI::GameOver, true}));

TEST_F(AdFixture, AnAdsFreeVideoStartsAnHourWithoutBannersOrInterstitials) {
  SetUpAndLoad();
  Reach(UI::MainMenu);
  ads().DisplayRewardBasedVideo(Video::AdsTemporarilyDisabled);
  StepSeconds(5.1);
  CloseAd();
  EXPECT_TRUE(Save::Data().AdsTemporarilyDisabled);
  EXPECT_EQ(Save::Data().AdsTemporarilyDisabledTimeLeft, "12/23/2026 10:00:00 AM");
  EXPECT_TRUE(ads().AdsFreeHourRunning());
  ads().DisplayBanner();
  EXPECT_FALSE(ads().OfflineBannerShown());
  // An interstitial is loaded and the cool-down has not started, so only the ads-free hour can
  // hold it back at this game over.
  ui().DisplayUIGame();
  ui().DisplayUIGameOver();
  EXPECT_FALSE(MobileAds::FullScreenAdShowing());
  // Exactly one hour after the stored time, so the boundary itself already counts as over.
  LocalTime::SetNowForTests(LocalTime::Ticks(2026, 12, 23, 11, 0, 0));
  EXPECT_FALSE(ads().AdsFreeHourRunning()) << "over by the clock";
}

}  // namespace
}  // namespace jk::testing
