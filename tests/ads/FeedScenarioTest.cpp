// The whole game against the local ad server (tools/adserver) on a free port: each of its
// answers, a refused connection and a stall, the privacy rules, and the frames that keep
// coming while the game waits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/AdController.h"
#include "ads/CustomBannerFeed.h"
#include "ads/PrivacyFixture.h"
#include "app/GameScene.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Application.h"
#include "progress/SaveGameData.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/services/WebView.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/AdServerProcess.h"
#include "support/LocalServer.h"
#include "ui/UIController.h"

namespace jk::testing {
namespace {

using Clock = std::chrono::steady_clock;
using State = CustomBannerFeed::FeedState;

// Frame timings for one wait. Frames of 12 ms and 70 ms give frames 2, slowFrames 1 and longestMs
// 70.
struct Waited {
  int frames = 0;
  int slowFrames = 0;  // over 50 ms of wall time
  double longestMs = 0;
};

// Runs the real Game scene against a server on this machine. A test starts a server or takes a
// closed port, calls StartGame with that port, waits for the feed to leave Requesting and then
// begins a round, since the banner is judged on the round's HUD. The feed's state tells how the
// answer was understood; the banners' visibility tells what came of it.
class FeedScenario : public PrivacyFixture {
 protected:
  void SetUp() override {
    PrivacyFixture::SetUp();
    // Must follow the base SetUp and lasts until DrawNextFrame sets it back to 1.
    drawEvery = 1000;  // only the frames that are looked at are drawn
    RegisterGameScenes();
    dir = ::testing::TempDir() + "jk-feed-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // A request may still be open, as after a stall, so it is dropped before the scene is torn
    // down.
    HttpClient::Instance().CancelAll();
    PrivacyFixture::TearDown();
  }

  // The placeholder is left in, since the feed fills in the encrypted description itself.
  static std::string FeedUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/adb?d={dataobject}&p=u&size=320x50&type=1";
  }
  void StartGame(int port, const char* build = "DebugBuild") {
    // The settings are in place before the scene is loaded, so its controllers start with this
    // address and build type rather than their usual ones.
    Settings::Set("AdController", "_feedBaseURL", FeedUrl(port));
    Settings::Set("GameController", "_buildType", build);
    Settings::Set("UITutorial", "_tutorialEnabled", false);  // straight to the round's HUD
    SceneManager::Instance().LoadScene("Game");
    // The load is completed at the end of a frame; only then does the next step run the new scene.
    SceneManager::Instance().EndFrame();
    StepFrame();
    ASSERT_NE(CustomBannerFeed::Instance(), nullptr);
  }
  CustomBannerFeed& feed() { return *CustomBannerFeed::Instance(); }
  AdController& ads() { return *AdController::Instance(); }

  // Frames as the desktop loop runs them, a few milliseconds apart, until the answer is in.
  Waited WaitForAnswer(double wallSeconds = 20) {
    Waited w;
    auto end = Clock::now() + std::chrono::duration<double>(wallSeconds);
    // Wall time is the limit here, not game time, because the server answers in real time. If the
    // limit passes, the state is simply still Requesting, and the caller's check on the state
    // fails.
    while (feed().State() == State::Requesting && Clock::now() < end) {
      auto start = Clock::now();
      StepFrame();
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      w.longestMs = std::max(w.longestMs, ms);
      w.slowFrames += ms > 50;
      ++w.frames;
      // Outside the measured span, so the pause doesn't count towards a frame's length.
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    std::printf("waited %d frames for the answer; longest %.1f ms, %d over 50 ms\n", w.frames, w.longestMs,
                w.slowFrames);
    return w;
  }
  void PlayRound() {
    // Beginning a round decides which banner appears, so this comes after the wait.
    UIController::Instance()->DisplayUIGame();
    StepSeconds(1);
  }
  void DrawNextFrame() {
    // Drawing was thinned out in SetUp; without both of these lines the pixels read afterwards
    // could come from an older frame.
    drawEvery = 1;
    Engine::Instance().SetRenderEnabled(true);
    StepFrame();
  }
  // A "normal" answer, the round begun and its first frame drawn.
  void ShowBannerOnTheHud(AdServerProcess& server) {
    // A failed ASSERT here ends only this helper. The caller runs on, and its own checks then fail
    // as well.
    ASSERT_TRUE(server.Start("normal", dir));
    StartGame(server.port);
    WaitForAnswer();
    PlayRound();
    DrawNextFrame();
  }
  static bool Opened(const std::string& url) {
    // Matches part of a log line, so an earlier opening would count too: clear the log before the
    // action under test.
    for (const std::string& line : Log::Recent())
      if (line.find("OpenURL: " + url) != std::string::npos) return true;
    return false;
  }
  // Asks about the whole hierarchy, as an active banner under an inactive parent is not on the
  // screen.
  bool OfflineBannerShown() { return ads()._noWifiBannerAdvertisementGameObject->ActiveInHierarchy(); }
  bool WebViewVisible() { return feed()._customBannerAdvertisementWebView->Visible(); }

  std::string dir;
};

// Exactly one of the three flags is set in each row below: a round has the page, the network
// banner or the offline banner.
struct AnswerCase {
  const char* mode;
  State state;
  bool custom;   // the page is on the HUD
  bool admob;    // the network banner's turn
  bool offline;  // the offline banner stands in
};

class FeedAnswers : public FeedScenario, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FeedAnswers, HudShowsTheBannerTheAnswerCallsFor) {
  const AnswerCase& c = GetParam();
  AdServerProcess server;
  ASSERT_TRUE(server.Start(c.mode, dir));
  StartGame(server.port);
  // Still waiting right after the start, which shows that loading the scene did not block on the
  // server.
  EXPECT_EQ(feed().State(), State::Requesting);
  Waited w = WaitForAnswer();
  EXPECT_GT(w.frames, 0);
  EXPECT_EQ(feed().State(), c.state) << CustomBannerFeed::Name(feed().State());
  PlayRound();
  EXPECT_EQ(ads()._customAdInitialized, c.custom);
  EXPECT_EQ(ads().CustomAdDisplaying(), c.custom);
  EXPECT_EQ(WebViewVisible(), c.custom);
  EXPECT_EQ(ads()._displayAdmobBannerAd, c.admob);
  EXPECT_EQ(OfflineBannerShown(), c.offline);
  // Counted after the round has begun, so a second request made by showing the HUD would be caught
  // here.
  ASSERT_EQ(server.Requests().size(), 1u) << "one request a run";
  // The member name appears in the server's record only once the description has been decrypted,
  // so this checks the cipher from end to end.
  EXPECT_NE(server.Requests()[0].find("\"deviceId\""), std::string::npos) << "the server could read the description";
  // The round's end takes every banner away.
  UIController::Instance()->DisplayUIGameOver();
  StepSeconds(1);
}

// NoBanner and Failed look the same to the player, as both end in the offline banner; only the
// state tells an answer without a banner from an unusable one. The "error" mode still delivers a
// page and so counts as Loaded.
INSTANTIATE_TEST_SUITE_P(Modes, FeedAnswers,
                         ::testing::Values(AnswerCase{"normal", State::Loaded, true, false, false},
                                           AnswerCase{"backfill", State::Loaded, true, false, false},
                                           AnswerCase{"error", State::Loaded, true, false, false},
                                           AnswerCase{"admob", State::Admob, false, true, false},
                                           AnswerCase{"empty", State::NoBanner, false, false, true},
                                           AnswerCase{"other", State::NoBanner, false, false, true},
                                           AnswerCase{"blank", State::Failed, false, false, true},
                                           AnswerCase{"nonjson", State::Failed, false, false, true},
                                           AnswerCase{"http500", State::Failed, false, false, true}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(FeedScenario, NormalAnswerIsDrawnOverTheBannerRectangle) {
  AdServerProcess server;
  ShowBannerOnTheHud(server);
  std::string shot = dir + "/hud.png";
  ASSERT_TRUE(Engine::Instance().GetRenderer()->SaveScreenshot(shot));
  std::printf("the HUD with the banner: %s\n", shot.c_str());
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  ASSERT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(&argb, &w, &h));
  // The page's dark blue fills the 320 x 50 rectangle at the bottom centre, and its title
  // is drawn in white on it.
  Rect r = ads()._customBannerAdvertisementRectTransform->ScreenBounds();
  // Screen bounds count upwards from the bottom edge, pixel rows downwards from the top. With a
  // height of 720 and yMax at 50, the banner's first row is 670.
  int top = h - static_cast<int>(r.yMax());
  auto at = [&](int x, int y) {
    // Rows lie one after another, w pixels each. The mask drops the alpha byte, so only the colour
    // is compared.
    return argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] & 0xffffff;
  };
  // The rectangle grows with the canvas scaler, so at a scale of 2 it is 640 pixels wide. One
  // pixel is allowed for rounding.
  EXPECT_NEAR(r.width, 320 * ads()._advertismentCanvasScaler->ScaleFactor(), 1);
  EXPECT_EQ(at(static_cast<int>(r.x) + 300, top + 45), 0x1d3557u);
  // The window covers 20 rows of 144 pixels, 2880 in all. Asking for more than 50 pure white ones
  // allows for softened letter edges and small shifts in the font.
  int white = 0;
  for (int y = top + 5; y < top + 25; ++y)
    for (int x = static_cast<int>(r.x) + 56; x < static_cast<int>(r.x) + 200; ++x) white += at(x, y) == 0xffffffu;
  EXPECT_GT(white, 50) << "the title's letters";
  EXPECT_GT(feed()._customBannerAdvertisementWebView->PagesDrawn(), 0);
}

TEST_F(FeedScenario, TappedBannerLinkOpensInTheBrowserAndTheBackKeyIsTheBanners) {
  AdServerProcess server;
  ShowBannerOnTheHud(server);
  // Lines from before the tap would otherwise satisfy Opened.
  Log::Clear();
  // A finger on the page's link: down, held, up, through the real touch path.
  Rect r = ads()._customBannerAdvertisementRectTransform->ScreenBounds();
  // Measured from the lower left corner, as the bounds count upwards.
  Vector2 link{r.x + 100, r.y + 12};
  Input::QueueTouch(Input::RawKind::Down, 0, link);
  StepFrames(3);
  Input::QueueTouch(Input::RawKind::Up, 0, link);
  StepFrames(2);
  EXPECT_TRUE(Opened("https://www.vestrel.example/games"));
  // The page's picture is a link too; the banner's blank right end is not.
  Log::Clear();
  // Tap returns true although nothing is opened: the banner takes the touch, even where its page
  // has no link.
  EXPECT_TRUE(feed()._customBannerAdvertisementWebView->Tap({r.x + 300, r.y + 5}));
  EXPECT_FALSE(Opened("https://www.vestrel.example/games"));
  // While the banner is up, the back key does not leave the round.
  Input::QueueKey(KeyCode::Back, true);
  StepFrame();
  // The key is released as well, and thirty frames pass, so a screen change begun by either half
  // of the press would have happened by the check.
  Input::QueueKey(KeyCode::Back, false);
  StepFrames(30);
  EXPECT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::Game);
  EXPECT_TRUE(ads().CustomAdDisplaying());
}

TEST_F(FeedScenario, RefusedConnectionFallsBackToTheOfflineBanner) {
  // Nothing listens on this port, so the connection is refused at once instead of timing out.
  StartGame(test::ClosedPort());
  Waited w = WaitForAnswer();
  // Even a quick refusal is taken in on a later frame, not inside StartGame.
  EXPECT_GT(w.frames, 0);
  EXPECT_EQ(feed().State(), State::Failed);
  PlayRound();
  EXPECT_TRUE(OfflineBannerShown());
  EXPECT_FALSE(WebViewVisible());
  // The offline banner's own button opens the maker's games page.
  Log::Clear();
  Rect r = RectTransform::Of(*ads()._noWifiBannerAdvertisementGameObject).ScreenBounds();
  // The middle is taken from the laid-out bounds, so the touch follows the banner at other screen
  // sizes.
  Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
  Input::QueueTouch(Input::RawKind::Down, 0, middle);
  StepFrames(3);
  Input::QueueTouch(Input::RawKind::Up, 0, middle);
  StepFrames(2);
  EXPECT_TRUE(Opened("https://www.vestrel.example/games"));
}

TEST_F(FeedScenario, StalledServerIsGivenUpAfterTenSecondsWhileFramesGoOn) {
  AdServerProcess server;
  ASSERT_TRUE(server.Start("stall", dir));
  StartGame(server.port);
  auto start = Clock::now();
  // Thirty seconds leave ample room beyond the feed's own limit. If the feed hadn't given up by
  // then, the state would still be Requesting and the next check would fail.
  Waited w = WaitForAnswer(30);
  double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(feed().State(), State::Failed);
  // Blocking on the socket would have given a handful of frames in those ten seconds.
  EXPECT_GT(w.frames, 300) << "over " << waited << " s";
  PlayRound();
  EXPECT_TRUE(OfflineBannerShown());
}

TEST_F(FeedScenario, StoredMinorSendsNoRequestAtAll) {
  AdServerProcess server;
  ASSERT_TRUE(server.Start("normal", dir));
  // A debug build takes its age range from this setting, so it must be set before StartGame.
  Settings::Set("UIPrivacyController", "_debugAgeRangeType", "ThirteenToSeventeen");
  StartGame(server.port);
  StepSeconds(2);
  EXPECT_EQ(feed().State(), State::Withheld);
  // Checked on the client too: a request still queued would not yet show up in the server's list.
  EXPECT_EQ(HttpClient::Instance().PendingCount(), 0u);
  PlayRound();
  EXPECT_TRUE(OfflineBannerShown());
  // The message is built only if the check fails, and then the list has a first element.
  EXPECT_TRUE(server.Requests().empty()) << server.Requests()[0];
}

// A player as the save file holds him: ageRange is the stored number, with 1 for the
// twelve-year-old, 2 for the fifteen-year-old and 3 for the adult.
struct StoredCase {
  const char* name;
  int32_t ageRange;
  bool optedOut;
};

class FeedWithheld : public FeedScenario, public ::testing::WithParamInterface<StoredCase> {};

// A published game's save from an earlier run: the gate was answered then.
TEST_P(FeedWithheld, StoredPlayerWhoCanNeverSeeTheBannerSendsNothing) {
  // Written before StartGame, because the scene reads the save as it loads. It goes through Seal,
  // so the game finds the form it expects from its own files.
  SaveGameData stored;
  stored.AgeRangeType = GetParam().ageRange;
  stored.CCPAComplianceEnabled = GetParam().optedOut;
  ASSERT_TRUE(FileIO::WriteAllText(Application::PersistentDataPath() + "/" + std::string(SaveGameFile::kFileName),
                                   SaveGameFile::Seal(stored)));
  AdServerProcess server;
  ASSERT_TRUE(server.Start("normal", dir));
  StartGame(server.port, "PublishBuild");
  // If the save had been refused, the gate would be up, and no request could then be blamed on the
  // stored answer.
  ASSERT_FALSE(gate().GateShown());
  StepSeconds(2);
  EXPECT_EQ(feed().State(), State::Withheld);
  PlayRound();
  EXPECT_TRUE(OfflineBannerShown());
  EXPECT_TRUE(server.Requests().empty());
}

// The third row separates the two reasons: the adult's age would allow the banner, so there it is
// the opt-out alone that withholds it.
INSTANTIATE_TEST_SUITE_P(Players, FeedWithheld,
                         ::testing::Values(StoredCase{"Twelve", 1, false}, StoredCase{"Fifteen", 2, false},
                                           StoredCase{"AdultOptedOut", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedScenario, FirstStartAnsweredAsFifteenTurnsTheLoadedBannerOffBeforeItIsShown) {
  AdServerProcess server;
  ASSERT_TRUE(server.Start("normal", dir));
  // A publish build with no stored answer shows the gate, yet the request goes out while the gate
  // is still open.
  StartGame(server.port, "PublishBuild");
  ASSERT_TRUE(gate().GateShown());
  WaitForAnswer();
  ASSERT_EQ(feed().State(), State::Loaded);
  EXPECT_TRUE(ads()._customAdInitialized) << "the range is not known yet";
  // Months count from zero, so 5 is June. The birthday has just passed on the fixture's clock,
  // which makes the player 15 rather than 14.
  FillAndSubmit(5, "10", "2011");
  StepFrames(2);
  // The answer withdraws a banner that was already loaded. This has to happen before PlayRound, or
  // the page would appear on the HUD.
  EXPECT_FALSE(ads()._customAdInitialized);
  PlayRound();
  EXPECT_FALSE(ads().CustomAdDisplaying());
  EXPECT_FALSE(WebViewVisible());
  EXPECT_TRUE(OfflineBannerShown());
  // The one request is the one sent before the answer; submitting the age must not cause another.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace jk::testing
