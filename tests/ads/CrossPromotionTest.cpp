// The cross-promotion on the whole menu scene, with the server's answer handed straight to
// the controller: which games are offered, where and to whom it shows, and the store address.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/GateSceneFixture.h"
#include "ads/UIMarketingController.h"
#include "platform/core/Trace.h"
#include "platform/ui/RectTransform.h"
#include "support/LocalServer.h"
#include "support/TraceFile.h"

namespace jk::testing {
namespace {

// Drives UIMarketingController on a built menu scene and checks which games it keeps, when its
// panel slides in and what a tap opens. BuildMenu brings up the scene and answers the age gate;
// Receive then hands over a list and steps frames until the picked game's icon has come from a
// small local HTTP server. Tests that only need the controller's static functions or the parser
// skip the scene. Results are read from the controller's lists, the panel's height, the save, the
// analytics file and the trace file.
constexpr int kJuly = 6;
using Marketing = UIMarketingController;

// Opened in binary so that no platform translates line ends inside the PNG. A file that can't be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CrossPromotionFixture : public GateSceneFixture {
 protected:
  void SetUp() override {
    GateSceneFixture::SetUp();
    // No list is asked for (the fixture leaves no address): each test hands the controller its answer.
    tracePath = ::testing::TempDir() + "jk-promo-trace.jsonl";
    // Removed first, so that an earlier run's events can't be counted as this test's.
    std::remove(tracePath.c_str());
    ASSERT_TRUE(Trace::Open(tracePath));
    // The handler must be in place before Start, since Url("/icon.png") is what the answers point
    // at.
    icons.Server().Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ReadFile(std::string(JK_SOURCE_ASSETS) + "/brand/game_icon_128.png"), "image/png");
    });
    ASSERT_TRUE(icons.Start());
  }
  void TearDown() override {
    Trace::Close();
    // Requests still under way are dropped before the scene goes, and while the icon server, a
    // member of this fixture, still exists.
    HttpClient::Instance().CancelAll();
    GateSceneFixture::TearDown();
  }
  // The menu for a player born in the given year, the game's own id set to ownPid.
  void BuildMenu(const char* birthYear, int ownPid = 3) {
    BuildScene();
    BuildAdController();
    // Set through the instance, so only after BuildAdController has made one. Lists taken in later
    // are filtered against this id; with the default 3, a game 3 in an answer is the game itself.
    AdController::Instance()->SetAndroidBrightfeedId(ownPid);
    StepFrame();
    FillAndSubmit(kJuly, "4", birthYear);
    StepFrames(60);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(ui().ActiveUI(), UIController::UIType::MainMenu);
    StepSeconds(0.5);  // the failed list request has ended
  }
  Marketing& marketing() { return *Marketing::Instance(); }
  // The games share one icon but differ in address: id 7 gets an address ending in id=7, so an
  // opened address tells which game was picked.
  CrossPromotionData Answer(const std::vector<int32_t>& pids) {
    CrossPromotionData d;
    for (int32_t pid : pids)
      d.CrossPromotionGameDataList.push_back({pid, icons.Url("/icon.png"), "https://play.example/store?id=" + std::to_string(pid)});
    return d;
  }
  // The answer taken in, and the first pick made, as after a list request.
  void Receive(const std::vector<int32_t>& pids) {
    marketing().ReadCrossPromotionData(Answer(pids));
    // Hiding is what makes the pick, so the list has to be read first.
    marketing().HideCrossPromotion();
    // Frames must be stepped for the icon to arrive, and the short sleep gives the local server
    // real time to answer. The wait ends early when no game is on offer, as no icon would come
    // then, and gives up after 600 frames without failing by itself.
    for (int i = 0; i < 600 && !marketing().CrossPromotionGameLoaded() && !marketing().AvailablePidList().empty(); ++i) {
      StepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The panel's height tells whether it is in view: -85 is its resting place off the screen, 24
  // its place when shown.
  float Position() { return marketing().CrossPromotionGameObject()->GetComponent<RectTransform>()->AnchoredPosition().y; }
  // Counts views from the analytics file. For a child this would be 0 even if the panel appeared,
  // so such a test has to look at the panel as well.
  int Saw() {
    int n = 0;
    for (const std::string& e : RecordedEvents()) n += e == "UIMarketingCrossPromotionSaw";
    return n;
  }

  std::string tracePath;
  test::LocalServer icons;
};

// One answer and what must come of it. pidList is the cleaned list, used games included; available
// is that list without the used ones, and the pick comes from it.
struct ListCase {
  const char* what;
  std::vector<int32_t> answer;
  std::vector<int32_t> used;
  std::vector<int32_t> pidList;
  std::vector<int32_t> available;
};
// Found by GoogleTest through the argument's namespace, so a failure prints the description
// instead of the struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class CrossPromotionLists : public CrossPromotionFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CrossPromotionLists, OwnIdDroppedDuplicatesOnceUsedNotOffered) {
  const ListCase& c = GetParam();
  // Put in the save before the scene is built, as if left by an earlier run.
  Save::Data().CrossPromotionUsedPidList = c.used;
  BuildMenu("1990");
  Receive(c.answer);
  EXPECT_EQ(marketing().PidList(), c.pidList);
  EXPECT_EQ(marketing().AvailablePidList(), c.available);
  if (c.available.empty()) {
    EXPECT_FALSE(marketing().SelectedGame().has_value());
  } else {
    ASSERT_TRUE(marketing().SelectedGame().has_value());
    // The pick may be either game when two are available, so the test asks only that it is one of
    // them.
    EXPECT_NE(std::find(c.available.begin(), c.available.end(), marketing().SelectedGame()->Pid), c.available.end())
        << "picked " << marketing().SelectedGame()->Pid;
  }
}

// Second row traced: 7, 3, 9 loses the own id 3 and becomes 7, 9; 7 is already used, so only 9 is
// offered while the full list stays 7, 9.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrossPromotionLists,
    ::testing::Values(ListCase{"own id removed, ascending", {7, 3, 9}, {}, {7, 9}, {7, 9}},
                      ListCase{"a used game not offered", {7, 3, 9}, {7}, {7, 9}, {9}},
                      ListCase{"a duplicated id kept once", {9, 7, 9}, {}, {7, 9}, {7, 9}},
                      ListCase{"every game used", {7, 9}, {9, 7}, {7, 9}, {}},
                      ListCase{"only the own id", {3}, {}, {}, {}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names may hold only letters, digits and underscores: "only the own id" becomes
      // "only_the_own_id". The cast keeps isalnum defined for negative char values.
      for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(CrossPromotionFixture, TheFirstOfADuplicatedIdIsKept) {
  BuildMenu("1990");
  CrossPromotionData d = Answer({9});
  // Same id, different address: the id lists alone could not show which of the two entries
  // survived.
  d.CrossPromotionGameDataList.push_back({9, icons.Url("/other.png"), "https://play.example/other"});
  marketing().ReadCrossPromotionData(d);
  marketing().HideCrossPromotion();
  ASSERT_TRUE(marketing().SelectedGame().has_value());
  EXPECT_EQ(marketing().SelectedGame()->RedirectURL, "https://play.example/store?id=9");
}

TEST_F(CrossPromotionFixture, ShowsOnlyOnTheMainMenu) {
  BuildMenu("1990");
  Receive({7});
  for (auto other : {UIController::UIType::Game, UIController::UIType::Options}) {
    ui().SetActiveUIForTests(other);
    marketing().DisplayCrossPromotion();
    // Half a second leaves time for a slide to finish, so an unwanted one would show in the
    // position.
    StepSeconds(0.5);
    EXPECT_FALSE(marketing().CrossPromotionDisplayed()) << static_cast<int>(other);
    EXPECT_FLOAT_EQ(Position(), -85) << static_cast<int>(other);
  }
  EXPECT_EQ(Saw(), 0);
  ui().SetActiveUIForTests(UIController::UIType::MainMenu);
  marketing().DisplayCrossPromotion();
  StepSeconds(0.5);
  EXPECT_TRUE(marketing().CrossPromotionDisplayed());
  EXPECT_FLOAT_EQ(Position(), 24);
  // The refused attempts above must not have been counted, and the one real display counts once.
  EXPECT_EQ(Saw(), 1);
}

TEST_F(CrossPromotionFixture, NeverShownToAChild) {
  BuildMenu("2016");
  Receive({7, 9});
  ASSERT_TRUE(marketing().SelectedGame().has_value()) << "the list is still taken in";
  marketing().DisplayCrossPromotion();
  StepSeconds(0.5);
  EXPECT_FALSE(marketing().CrossPromotionDisplayed());
  // For a child the object itself is inactive, not just parked below the screen.
  EXPECT_FALSE(marketing().CrossPromotionGameObject()->ActiveSelf());
  EXPECT_EQ(Saw(), 0);
}

TEST_F(CrossPromotionFixture, TheLastGameTappedLeavesThePlaceOffScreenForGood) {
  BuildMenu("1990");
  Receive({7});
  StepSeconds(0.5);  // the menu's first display waited for the icon, and now shows it
  ASSERT_TRUE(marketing().CrossPromotionDisplayed());
  ASSERT_FLOAT_EQ(Position(), 24);

  marketing().CrossPromotionClicked();
  StepFrame();
  // The tap records the game in the save, which is what keeps it from being offered again.
  EXPECT_EQ(Save::Data().CrossPromotionUsedPidList, std::vector<int32_t>{7});
  EXPECT_TRUE(marketing().AvailablePidList().empty());
  EXPECT_TRUE(marketing().CrossPromotionGameObject()->ActiveSelf()) << "it stays active, off the screen";
  EXPECT_FLOAT_EQ(Position(), -85);

  for (int i = 0; i < 3; ++i) {
    marketing().DisplayCrossPromotion();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Position(), -85);
  }
  EXPECT_EQ(Saw(), 1);
  // Closed before reading, so that the trace is complete on disk.
  Trace::Close();
  auto opened = ReadTraceEvents(tracePath, "open-url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], "https://play.example/store?id=7");
  EXPECT_EQ(opened[0]["allowed"], true);
}

struct AddressCase {
  const char* url;
  bool iOS;
  const char* opened;
};

// An address without a query gets the mark at its end. One that already carries it stays as it is,
// as do the empty address and both Android ones.
TEST(CrossPromotionStoreAddress, TheIOSStoreGetsItsMark) {
  const AddressCase cases[] = {
      {"https://apps.apple.com/app/id1?l=en&utm_campaign=jk", true, "https://apps.apple.com/app/id1?l=en?mt=8&utm_campaign=jk"},
      {"https://a.example/x?a=1&utm_campaign=p&b=2&utm_campaign=q", true,
       "https://a.example/x?a=1?mt=8&utm_campaign=p&b=2?mt=8&utm_campaign=q"},
      {"https://apps.apple.com/app/id1?a=1&b=2", true, "https://apps.apple.com/app/id1?a=1&b=2"},
      {"https://apps.apple.com/app/id1", true, "https://apps.apple.com/app/id1?mt=8"},
      {"https://apps.apple.com/app/id1?mt=8&utm_campaign=jk", true, "https://apps.apple.com/app/id1?mt=8&utm_campaign=jk"},
      {"", true, ""},
      {"https://play.google.com/store/apps/details?id=x&utm_campaign=jk", false,
       "https://play.google.com/store/apps/details?id=x&utm_campaign=jk"},
      {"https://play.google.com/store/apps/details?id=x", false, "https://play.google.com/store/apps/details?id=x"},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(Marketing::StoreAddress(c.url, c.iOS), c.opened) << c.url << (c.iOS ? " on iOS" : " on Android");
}

TEST(CrossPromotionAnswer, MembersByExactNameOthersIgnored) {
  // Five elements go in and four come out: the bare string is no object and is skipped, while
  // objects with missing or mistyped members stay, with 0 or empty text in those members.
  // 4294967303 is 2^32 + 7, which cut to 32 bits would pass for game 7.
  auto d = CrossPromotionData::Parse(
      R"({"CrossPromotionGameDataList":[{"Pid":7,"ImageURL":"i","RedirectURL":"r","Extra":1},)"
      R"({"pid":8,"ImageURL":5},{"Pid":4294967303},"text",{"Pid":-2}],"Other":true})");
  ASSERT_TRUE(d.has_value());
  ASSERT_EQ(d->CrossPromotionGameDataList.size(), 4u);
  const auto& g = d->CrossPromotionGameDataList;
  EXPECT_EQ(g[0].Pid, 7);
  EXPECT_EQ(g[0].ImageURL, "i");
  EXPECT_EQ(g[0].RedirectURL, "r");
  EXPECT_EQ(g[1].Pid, 0) << "\"pid\" is not \"Pid\"";
  EXPECT_EQ(g[1].ImageURL, "") << "a number is not an address";
  EXPECT_EQ(g[2].Pid, 0) << "an id out of range must not wrap into another game's";
  EXPECT_EQ(g[3].Pid, -2);
  // An object without the list is a valid, empty answer. Text that isn't JSON, or JSON that isn't
  // an object, is no answer.
  EXPECT_TRUE(CrossPromotionData::Parse("{}")->CrossPromotionGameDataList.empty());
  EXPECT_FALSE(CrossPromotionData::Parse("<html>").has_value());
  EXPECT_FALSE(CrossPromotionData::Parse("[1,2]").has_value());
}

}  // namespace
}  // namespace jk::testing
