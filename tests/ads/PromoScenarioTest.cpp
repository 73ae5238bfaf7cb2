// The whole game against the local promotion server (tools/adserver) on a free port: the
// icon slides in on the main menu, each tap is stored and opened, the next visit offers
// another game until none is left; a broken answer or icon, or no server, shows nothing
// while the frames keep coming.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "ads/CrossPromotion.h"
#include "ads/PrivacyFixture.h"
#include "ads/UIMarketingController.h"
#include "app/GameScene.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/AdServerProcess.h"
#include "support/LocalServer.h"
#include "ui/UIController.h"

namespace jk::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The pids an offer may carry. The running game's own 1001 is left out, so being offered itself
// would fail the test.
const std::set<int32_t> kMakersGames = {2001, 2002, 2003};

class PromoScenario : public PrivacyFixture {
 protected:
  // The base fixture is set up first, and the scene types are registered before StartGame loads
  // one by name.
  void SetUp() override {
    PrivacyFixture::SetUp();
    drawEvery = 1000;  // only the frames that are looked at are drawn
    RegisterGameScenes();
    dir = ::testing::TempDir() + "jk-promo-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test holds a slash, as in "…/server_down", so this may have to
    // make more than one level of directory.
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // A slow icon can still be on its way when a test ends; requests are cancelled before the base
    // fixture takes the rest down.
    HttpClient::Instance().CancelAll();
    PrivacyFixture::TearDown();
  }

  // Starts the game against the given server. The settings are written before the scene is loaded,
  // so that its controllers find them when they start.
  void StartGame(const std::string& serverUrl) {
    Settings::Set("Settings", "CrossPromotionServerURL", serverUrl);
    Settings::Set("GameController", "_buildType", "DebugBuild");
    Settings::Set("UITutorial", "_tutorialEnabled", false);
    Settings::Set("AdController", "_feedBaseURL", "");  // the banner feed is another test's
    SceneManager::Instance().LoadScene("Game");
    SceneManager::Instance().EndFrame();
    StepFrame();
    // marketing() dereferences this pointer without a look, so a scene that came up without the
    // controller is reported here.
    ASSERT_NE(UIMarketingController::Instance(), nullptr);
  }
  UIMarketingController& marketing() { return *UIMarketingController::Instance(); }

  // Frames as the desktop loop runs them, a few milliseconds apart, while the list or an
  // icon is on its way; the longest frame is printed, the count returned.
  int WaitForPromotion(double wallSeconds = 20) {
    StepFrame();  // the list request starts with the scene
    int frames = 0, slow = 0;
    double longest = 0;
    // The limit is in real time, not frames, because the server is a process of its own and
    // answers by the real clock.
    auto end = Clock::now() + std::chrono::duration<double>(wallSeconds);
    while (marketing().Waiting() && Clock::now() < end) {
      auto start = Clock::now();
      StepFrame();
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longest = std::max(longest, ms);
      slow += ms > 50;
      ++frames;
      // The pause lies outside the measured span, so it never counts towards a slow frame.
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    std::printf("waited %d frames for the promotion; longest %.1f ms, %d over 50 ms\n", frames, longest, slow);
    // Shown() compares the icon's height exactly, so the slide has to be over before anyone asks.
    StepSeconds(0.5);  // the slide in
    return frames;
  }
  RectTransform& place() { return *marketing().CrossPromotionGameObject()->GetComponent<RectTransform>(); }
  // Displayed by the controller's account, active in the scene and at rest at height 24; an icon
  // still sliding does not count. Its place out of sight is -85.
  bool Shown() {
    return marketing().CrossPromotionDisplayed() && marketing().CrossPromotionGameObject()->ActiveInHierarchy() &&
           place().AnchoredPosition().y == 24;
  }
  // A finger on the middle of the icon, through the real input path.
  void TapPromotion() {
    Rect r = place().ScreenBounds();
    Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
    Input::QueueTouch(Input::RawKind::Down, 0, middle);
    // The finger stays down for some frames, so press and release do not fall in the same one;
    // both are at the same point, so nothing is dragged.
    StepFrames(6);
    Input::QueueTouch(Input::RawKind::Up, 0, middle);
    StepFrames(2);
  }
  // Coming back to the main menu by way of a round and the pause screen makes the next visit, at
  // which a new game may be offered.
  void PlayRoundAndReturn() {
    UIController::Instance()->DisplayUIGame();
    StepSeconds(1);
    UIController::Instance()->DisplayUIPause();
    StepSeconds(0.5);
    UIController::Instance()->DisplayUIMainMenu();
    StepSeconds(1);
    ASSERT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::MainMenu);
  }
  // An opened link is recognised by the line it leaves in the recent log.
  static bool Opened(const std::string& url) {
    for (const std::string& line : Log::Recent())
      if (line.find("OpenURL: " + url) != std::string::npos) return true;
    return false;
  }
  // The save file on disk once the writer has caught up (it writes off the main thread).
  static std::string SavedFileHolding(int32_t pid) {
    std::string path = Application::PersistentDataPath() + "/GameData.dat", text;
    // Looks up to 500 times, 10 ms apart, so about five seconds at most; after that the last text
    // read is returned for the caller to judge.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path);
      text.assign(std::istreambuf_iterator<char>(in), {});
      auto at = text.find("\"CrossPromotionUsedPidList\"");
      // The pid has to stand between the list's key and the next closing bracket, so the same
      // digits elsewhere in the save do not end the wait. A pid that is not found gives npos,
      // which is never less than the bracket's position.
      if (at != std::string::npos && text.find(std::to_string(pid), at) < text.find(']', at)) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }

  std::string dir;
};

// Which game comes first is left open: each visit takes whatever is offered, taps it and adds it
// to a set, and no later offer may be in that set.
TEST_F(PromoScenario, EachGameIsOfferedUntilEveryOneWasOpened) {
  AdServerProcess server;
  ASSERT_TRUE(server.Start("normal", dir));
  StartGame(server.Url());
  WaitForPromotion();
  ASSERT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::MainMenu);
  EXPECT_EQ(marketing().PidList(), (std::vector<int32_t>{2001, 2002, 2003})) << "the game's own 1001 is dropped";

  std::set<int32_t> opened;
  for (int visit = 0; visit < 3; ++visit) {
    ASSERT_TRUE(Shown()) << "visit " << visit << " displayed " << marketing().CrossPromotionDisplayed() << " loaded "
                         << marketing().CrossPromotionGameLoaded() << " at " << place().AnchoredPosition().y << " active "
                         << place().gameObject().ActiveInHierarchy() << " screen "
                         << static_cast<int>(UIController::Instance()->ActiveUI());
    ASSERT_TRUE(marketing().SelectedGame().has_value());
    // A copy, since the checks after the tap still need this game's pid and link, whatever the
    // controller has selected by then.
    const CrossPromotionGameData game = *marketing().SelectedGame();
    EXPECT_TRUE(kMakersGames.count(game.Pid)) << game.Pid;
    EXPECT_FALSE(opened.count(game.Pid)) << "offered again after it was opened: " << game.Pid;
    const Texture* icon = place().gameObject().GetComponent<CrossPromotion>()->RawIconImage()->GetTexture();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Name(), "cross-promotion " + std::to_string(game.Pid)) << "the picture is of the game it opens";
    TapPromotion();
    opened.insert(game.Pid);
    EXPECT_TRUE(Opened(game.RedirectURL)) << game.RedirectURL;
    // Compared with everything opened so far, so the second tap must leave both pids in the save,
    // not replace the first. Sets are used because the order does not matter.
    EXPECT_EQ(std::set<int32_t>(Save::Data().CrossPromotionUsedPidList.begin(), Save::Data().CrossPromotionUsedPidList.end()),
              opened);
    EXPECT_NE(SavedFileHolding(game.Pid).find(std::to_string(game.Pid)), std::string::npos) << "not in the save file";
    EXPECT_FALSE(Shown()) << "the tap takes it away";
    // On the last pass this visit comes with all three games used, which is the state the checks
    // after the loop look at.
    PlayRoundAndReturn();
    WaitForPromotion();
  }
  EXPECT_TRUE(marketing().AvailablePidList().empty());
  EXPECT_FALSE(Shown()) << "every game was opened";
  // Shown() is false for several reasons, so the icon's place out of sight is checked on its own.
  EXPECT_EQ(place().AnchoredPosition().y, -85);
  PlayRoundAndReturn();
  EXPECT_EQ(place().AnchoredPosition().y, -85);
  std::vector<std::string> lists;
  // The closing quote in the pattern keeps out requests whose path merely begins this way, such as
  // a longer one below it. By now the menu has been visited five times: at the start, after each
  // of three taps and once more.
  for (const std::string& r : server.Requests())
    if (r.find("/crosspromotion\"") != std::string::npos) lists.push_back(r);
  ASSERT_EQ(lists.size(), 1u) << "one list request a run";
  // The request tells the server which game is asking, with the pid sent as a string.
  EXPECT_NE(lists[0].find("\"pid\":\"1001\""), std::string::npos) << lists[0];
}

TEST_F(PromoScenario, ASlowIconKeepsTheFramesComingAndThenSlidesIn) {
  AdServerProcess server;
  ASSERT_TRUE(server.Start("normal", dir, {"--promo-icons", "slow"}));
  StartGame(server.Url());
  int frames = WaitForPromotion();
  // The icon takes two seconds to come: a frame that waited on it would leave only a handful.
  EXPECT_GT(frames, 20);
  EXPECT_TRUE(Shown());
}

struct FailureCase {
  const char* what;
  std::vector<std::string> serverArgs;  // empty: no server at all
};
// GoogleTest finds this by the type's namespace and prints the case by its name instead of its
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PromoFailures : public PromoScenario, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PromoFailures, MenuStaysWithoutAPromotionWhileFramesGoOn) {
  const FailureCase& c = GetParam();
  AdServerProcess server;
  // Stays the address when a case has no server arguments, so the list request meets a port where
  // nothing listens.
  std::string url = "http://127.0.0.1:" + std::to_string(test::ClosedPort());
  if (!c.serverArgs.empty()) {
    ASSERT_TRUE(server.Start("normal", dir, c.serverArgs));
    url = server.Url();
  }
  StartGame(url);
  WaitForPromotion();
  // Two more seconds of frames, so that an icon sliding in late would be caught too.
  StepSeconds(2);
  EXPECT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::MainMenu);
  EXPECT_FALSE(marketing().CrossPromotionGameLoaded());
  EXPECT_FALSE(marketing().CrossPromotionDisplayed());
  // Either inactive or no higher than -85 will do; only an active icon above that place is in
  // sight.
  EXPECT_FALSE(place().gameObject().ActiveInHierarchy() && place().AnchoredPosition().y > -85);
  PlayRoundAndReturn();
  WaitForPromotion();
  EXPECT_FALSE(marketing().CrossPromotionDisplayed()) << "a later visit shows nothing either";
}

// The first three cases fail at the list, the others get a list and fail at the icon. Each name
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, PromoFailures,
    ::testing::Values(FailureCase{"server_down", {}}, FailureCase{"list_http500", {"--promo-list", "http500"}},
                      FailureCase{"list_not_json", {"--promo-list", "nonjson"}},
                      FailureCase{"icon_not_a_png", {"--promo-icons", "broken"}},
                      FailureCase{"icon_over_1_MB", {"--promo-icons", "oversized"}},
                      FailureCase{"icon_over_512_pixels", {"--promo-icons", "wide"}},
                      FailureCase{"icon_missing", {"--promo-icons", "missing"}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace jk::testing
