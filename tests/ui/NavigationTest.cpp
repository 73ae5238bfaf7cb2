// Every navigation request from every screen, and the back action on every screen, against
// the screen manager's tables: where the stack goes, what a refusal logs, and where the
// dimmed background ends up.
#include <functional>
#include <map>
#include <optional>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ads/UIMarketingController.h"
#include "platform/render/Renderer.h"
#include "ui/ScreenFixture.h"
#include "ui/UIConfirm.h"
#include "ui/UIGame.h"
#include "ui/UIInfo.h"
#include "ui/UIMainMenu.h"
#include "ui/UIOptions.h"
#include "ui/UIPause.h"

namespace jk::testing {
namespace {

using UI = UIController::UIType;

// Crossed with the 13 rows of kRequests this gives 195 pairs, each started from a fresh scene. A
// new screen type has to be added here and to Reach() in the fixture, or no request made from it
// is tried. Privacy is in no row's allowed map, so every request from it must be refused.
const UI kEveryScreen[] = {UI::Display,  UI::Game,         UI::Privacy,  UI::MainMenu, UI::Options,
                           UI::Credits,  UI::Shop,         UI::Mission,  UI::Pause,    UI::GameContinue,
                           UI::GameOver, UI::Tutorial,     UI::RateGame, UI::Confirm,  UI::Info};

// One row per request method. A screen found in neither allowed nor quiet must refuse the request
// and log it, so leaving a screen out of a row is itself an expectation, not a gap.
struct Request {
  const char* name;
  // A member pointer lets the loops make the call on the current controller, and also compare it,
  // which is how they pick out the rate request that needs extra preparation.
  void (UIController::*call)();
  // From each allowed screen: the screen on top afterwards.
  std::map<UI, UI> allowed;
  // Refused without a log line.
  std::vector<UI> quiet;
};

// Two rows have quiet refusals. The main menu asked for from Info is dropped without a line, while
// the same request from Confirm must log one; Info asked for from Confirm is the other silent
// case.
const Request kRequests[] = {
    {"DisplayUIGame", &UIController::DisplayUIGame,
     {{UI::Display, UI::Game}, {UI::MainMenu, UI::Game}, {UI::GameContinue, UI::Game}, {UI::GameOver, UI::Game}}, {}},
    {"DisplayUIMainMenu", &UIController::DisplayUIMainMenu,
     {{UI::Display, UI::MainMenu}, {UI::Options, UI::MainMenu}, {UI::Pause, UI::MainMenu}, {UI::GameOver, UI::MainMenu}},
     {UI::Info}},
    {"DisplayUIOptions", &UIController::DisplayUIOptions, {{UI::MainMenu, UI::Options}}, {}},
    {"DisplayUICredits", &UIController::DisplayUICredits, {{UI::MainMenu, UI::Credits}}, {}},
    {"DisplayUIShop", &UIController::DisplayUIShop, {{UI::MainMenu, UI::Shop}}, {}},
    {"DisplayUIMission", &UIController::DisplayUIMission, {{UI::MainMenu, UI::Mission}}, {}},
    {"DisplayUIPause", &UIController::DisplayUIPause, {{UI::Game, UI::Pause}}, {}},
    {"DisplayUIGameContinue", &UIController::DisplayUIGameContinue, {{UI::Game, UI::GameContinue}}, {}},
    {"DisplayUIGameOver", &UIController::DisplayUIGameOver, {{UI::Game, UI::GameOver}}, {}},
    {"DisplayUITutorial", &UIController::DisplayUITutorial, {{UI::Game, UI::Tutorial}}, {}},
    {"DisplayUIRateGame", &UIController::DisplayUIRateGame,
     {{UI::MainMenu, UI::RateGame}, {UI::Credits, UI::RateGame}, {UI::GameOver, UI::RateGame}}, {}},
    {"DisplayUIConfirm", &UIController::DisplayUIConfirm,
     {{UI::Game, UI::Confirm}, {UI::MainMenu, UI::Confirm}, {UI::Options, UI::Confirm}, {UI::Credits, UI::Confirm},
      {UI::Shop, UI::Confirm}, {UI::Mission, UI::Confirm}, {UI::GameOver, UI::Confirm}},
     {}},
    {"DisplayUIInfo", &UIController::DisplayUIInfo,
     {{UI::Display, UI::Info}, {UI::Game, UI::Info}, {UI::MainMenu, UI::Info}, {UI::Options, UI::Info},
      {UI::Credits, UI::Info}, {UI::Shop, UI::Info}, {UI::Mission, UI::Info}, {UI::GameOver, UI::Info}},
     {UI::Confirm}},
};

// Chooses which expectations apply to a destination. An overlay is pushed on top of the screen it
// came from and takes the dimmed background; every other destination in the tables replaces that
// screen and hides the background.
bool IsOverlay(UI t) {
  return t == UI::Pause || t == UI::GameContinue || t == UI::GameOver || t == UI::Tutorial || t == UI::RateGame ||
         t == UI::Confirm || t == UI::Info;
}

class NavigationTest : public ScreenFixture {};

TEST_F(NavigationTest, EveryRequestFromEveryScreen) {
  for (const Request& r : kRequests) {
    for (UI from : kEveryScreen) {
      SCOPED_TRACE(std::string(r.name) + " from " + UIController::Name(from));
      // The framework has already run SetUp once and will run TearDown once more at the end, so
      // each pass tears down first and then sets up. That keeps the calls paired and stops one
      // pair's stack, log and counters from reaching the next.
      TearDown();
      SetUp();
      Reach(from);
      // Reach() gets there by real requests, and one that is refused would leave another screen on
      // top. Stopping here keeps a wrong start from being reported as a fault of the request under
      // test.
      ASSERT_EQ(ui().ActiveUI(), from);
      // Only now, or the game over would already have offered the rate dialog itself.
      if (r.call == &UIController::DisplayUIRateGame) AllowRateGame();
      std::vector<std::string> before = StackNames();
      std::string holderBefore = Holder();
      bool shownBefore = ui().BackgroundShown();
      // LogHas() searches the recent log lines, so anything logged while reaching the start screen
      // has to go before the call.
      Log::Clear();
      (ui().*r.call)();
      auto it = r.allowed.find(from);
      if (it == r.allowed.end()) {
        EXPECT_EQ(StackNames(), before) << "a refused request changes nothing";
        EXPECT_EQ(Holder(), holderBefore);
        EXPECT_EQ(ui().BackgroundShown(), shownBefore);
        // Silence is checked as strictly as logging: a quiet screen that logs fails, and so does
        // any other refusing screen that does not.
        bool quiet = std::find(r.quiet.begin(), r.quiet.end(), from) != r.quiet.end();
        EXPECT_EQ(LogHas(UIController::kDisplayRefused), !quiet);
        continue;
      }
      UI to = it->second;
      EXPECT_EQ(ui().ActiveUI(), to);
      EXPECT_FALSE(LogHas(UIController::kDisplayRefused));
      if (IsOverlay(to)) {
        EXPECT_EQ(Holder(), UIController::Name(to)) << "an overlay is shown over the dimmed background";
        EXPECT_TRUE(ui().BackgroundShown());
        // The screen that made the request stays in the stack directly beneath the overlay. From
        // Shop to Confirm, for example, PreviousUI() is Shop.
        EXPECT_EQ(ui().PreviousUI(), from);
      } else {
        EXPECT_FALSE(ui().BackgroundShown()) << "full screens are shown without the background";
        // Full screens replace one another: Display and one screen.
        EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", UIController::Name(to)}));
      }
    }
  }
}

// A request for a screen this scene does not have (one not built yet) is refused like any
// other: logged, and the screen the player is on stays up.
TEST_F(NavigationTest, ARequestForAScreenNotInTheSceneLeavesTheCurrentOneUp) {
  // The from screen must be MainMenu, Options or Game, because the lookup of the current screen
  // below knows just those and takes any other value for Game.
  struct Case {
    const char* name;
    UI from;
    // Each screen is held in a member of its own, so a small function clears the right one.
    std::function<void(UIController&)> remove;
    void (UIController::*call)();
  };
  const Case cases[] = {
      {"shop", UI::MainMenu, [](UIController& c) { c._uiShop = nullptr; }, &UIController::DisplayUIShop},
      {"missions", UI::MainMenu, [](UIController& c) { c._uiMission = nullptr; }, &UIController::DisplayUIMission},
      {"options", UI::MainMenu, [](UIController& c) { c._uiOptions = nullptr; }, &UIController::DisplayUIOptions},
      {"main menu", UI::Options, [](UIController& c) { c._uiMainMenu = nullptr; }, &UIController::DisplayUIMainMenu},
      {"game", UI::MainMenu, [](UIController& c) { c._uiGame = nullptr; }, &UIController::DisplayUIGame},
      {"pause", UI::Game, [](UIController& c) { c._uiPause = nullptr; }, &UIController::DisplayUIPause},
      {"info", UI::MainMenu, [](UIController& c) { c._uiInfo = nullptr; }, &UIController::DisplayUIInfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Reach(c.from);
    // Sixty frames are about one second, well past the scale-in, so the current screen is settled
    // before the request is made.
    StepFrames(60);
    UIScreen* current = c.from == UI::MainMenu ? static_cast<UIScreen*>(ui().GetUIMainMenu())
                        : c.from == UI::Options ? static_cast<UIScreen*>(ui().GetUIOptions())
                                                : static_cast<UIScreen*>(ui().GetUIGame());
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->gameObject().ActiveInHierarchy());
    std::vector<std::string> before = StackNames();
    // Clears the controller's pointer only after Reach() has finished, since the way to Options
    // leads through the main menu that this case takes away.
    c.remove(ui());
    Log::Clear();
    (ui().*c.call)();
    // Gives a hide begun by mistake the time to finish, so the checks see where the screen ends up
    // and not one still on its way out.
    StepFrames(60);
    EXPECT_TRUE(LogHas(UIController::kDisplayRefused));
    EXPECT_EQ(StackNames(), before);
    EXPECT_EQ(ui().ActiveUI(), c.from);
    EXPECT_TRUE(current->gameObject().ActiveInHierarchy()) << "the current screen was hidden";
  }
}

// The holder and the shown flag are separate facts. After closing Pause the background still sits
// at Pause but is hidden, so that row has holder "Pause" with shown false.
struct Back {
  UI from;
  std::vector<std::string> stack;  // after the back action
  std::string holder;              // where the background is
  bool shown;
  // Only whether a value is present counts: the check below looks for kHideRefused itself. Empty
  // means the back action must not be refused.
  std::optional<const char*> log;
};

TEST_F(NavigationTest, TheBackActionOnEveryScreen) {
  // Back does not always close something: on Game it opens Pause, and on MainMenu it opens the
  // exit question. Options, Credits, Shop and Mission go back to a main menu that is no longer in
  // the stack, as they had replaced it.
  const Back table[] = {
      {UI::Display, {"Display"}, "none", false, UIController::kHideRefused},
      {UI::Privacy, {"Display", "Privacy"}, "none", false, UIController::kHideRefused},
      {UI::Game, {"Display", "Game", "Pause"}, "Pause", true, {}},
      {UI::MainMenu, {"Display", "MainMenu", "Confirm"}, "Confirm", true, {}},
      {UI::Options, {"Display", "MainMenu"}, "none", false, {}},
      {UI::Credits, {"Display", "MainMenu"}, "none", false, {}},
      {UI::Shop, {"Display", "MainMenu"}, "none", false, {}},
      {UI::Mission, {"Display", "MainMenu"}, "none", false, {}},
      {UI::Pause, {"Display", "Game"}, "Pause", false, {}},
      {UI::GameContinue, {"Display", "Game"}, "GameContinue", false, {}},
      {UI::GameOver, {"Display", "Game"}, "GameOver", false, {}},  // a new round
      {UI::Tutorial, {"Display", "Game"}, "Tutorial", false, {}},
      // Dialogs over the main menu: the menu does not keep the background.
      {UI::RateGame, {"Display", "MainMenu"}, "RateGame", false, {}},
      {UI::Confirm, {"Display", "MainMenu"}, "Confirm", false, {}},
      {UI::Info, {"Display", "MainMenu"}, "Info", false, {}},
  };
  for (const Back& b : table) {
    SCOPED_TRACE(std::string("back on ") + UIController::Name(b.from));
    TearDown();
    SetUp();
    Reach(b.from);
    ASSERT_EQ(ui().ActiveUI(), b.from);
    Log::Clear();
    // Called directly and not through PressBack(), because the back key is ignored over Pause,
    // GameContinue, GameOver and Tutorial, and those rows would then test nothing.
    ui().UIHide();
    EXPECT_EQ(StackNames(), b.stack);
    EXPECT_EQ(Holder(), b.holder);
    EXPECT_EQ(ui().BackgroundShown(), b.shown);
    EXPECT_EQ(LogHas(UIController::kHideRefused), b.log.has_value());
  }
}

TEST_F(NavigationTest, ADialogOverTheGameOverScreenLeavesTheBackgroundBehindIt) {
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and could not share one braced list.
  for (auto open : {+[](UIController& ui) { ui.GetUIInfo()->FailedInternetConnection(); },
                    +[](UIController& ui) { ui.GetUIConfirm()->ResetGame(); },
                    +[](UIController& ui) { ui.DisplayUIRateGame(); }}) {
    TearDown();
    SetUp();
    AllowRateGame();
    Reach(UI::GameOver);
    open(ui());
    // With rating allowed before the game over, the rate dialog can already be on top when open()
    // runs. Any of the three dialogs will do, since the test is about what remains after one is
    // closed.
    ASSERT_TRUE(ui().ActiveUI() == UI::Info || ui().ActiveUI() == UI::Confirm || ui().ActiveUI() == UI::RateGame);
    ui().UIHide();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "Game", "GameOver"}));
    EXPECT_EQ(Holder(), "GameOver");
    EXPECT_TRUE(ui().BackgroundShown()) << "the game-over screen keeps its dimmed background";
  }
}

TEST_F(NavigationTest, OptionsThenBackRunsTheMenusDisplayStepsAgain) {
  Reach(UI::MainMenu);
  EXPECT_EQ(Save::Data().GamePlayCounter, 1);
  ui().DisplayUIOptions();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "Options"}));
  // PreviousUI() is the entry below the top of the stack, here Display, while PreviouslyUsedUI()
  // remembers the screen that was left, even though MainMenu has been replaced and is not in the
  // stack.
  EXPECT_EQ(ui().PreviousUI(), UI::Display);
  EXPECT_EQ(ui().PreviouslyUsedUI(), UI::MainMenu);
  PressBack();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "MainMenu"}));
  EXPECT_EQ(ui().PreviouslyUsedUI(), UI::Options);
  EXPECT_EQ(Save::Data().GamePlayCounter, 2) << "the visit is counted again";
}

TEST_F(NavigationTest, TheBackKeyIsIgnoredOverTheRoundsOverlaysAndOnIOS) {
  Reach(UI::Game);
  PressBack();
  EXPECT_EQ(ui().ActiveUI(), UI::Pause);
  EXPECT_EQ(Time::TimeScale(), 0);
  PressBack();
  EXPECT_EQ(ui().ActiveUI(), UI::Pause) << "the pause screen ignores the back key";
  ui().UIBackground();
  EXPECT_EQ(ui().ActiveUI(), UI::Pause) << "and a tap on the dimmed background";
  ui().UIHide();  // the resume button
  EXPECT_EQ(ui().ActiveUI(), UI::Game);
  EXPECT_EQ(Time::TimeScale(), 1);
  // Each overlay gets a fresh scene, as the round's overlays can be asked for only from Game and
  // the one before is still open.
  for (UI overlay : {UI::GameContinue, UI::GameOver, UI::Tutorial}) {
    TearDown();
    SetUp();
    Reach(overlay);
    PressBack();
    EXPECT_EQ(ui().ActiveUI(), overlay) << UIController::Name(overlay);
  }
  TearDown();
  SetUp();
  // Has to follow SetUp(), which resets ScreenCalls.
  ScreenCalls::SetPlatformForTests(RuntimePlatform::IPhonePlayer);
  Reach(UI::Game);
  PressBack();
  EXPECT_EQ(ui().ActiveUI(), UI::Game) << "iOS has no back key";
}

TEST_F(NavigationTest, TheExitQuestionComesAndGoesWithTheBackKey) {
  Reach(UI::MainMenu);
  PressBack();
  ASSERT_EQ(ui().ActiveUI(), UI::Confirm);
  // The same Confirm screen serves several questions, such as ResetGame(), so its type is checked
  // as well as its being on top.
  EXPECT_EQ(ui().GetUIConfirm()->Confirm(), UIConfirm::ConfirmType::QuitApplication);
  EXPECT_TRUE(ui().BackgroundShown());
  PressBack();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "MainMenu"}));
  EXPECT_FALSE(ui().BackgroundShown()) << "the main menu is not in the retaining set";
}

TEST_F(NavigationTest, RefusedDialogRequestsStillReplaceTheTexts) {
  Reach(UI::MainMenu);
  ui().GetUIConfirm()->ResetGame();
  ASSERT_EQ(ui().ActiveUI(), UI::Confirm);
  Log::Clear();
  // The call fills in the message's texts and then asks for Info. The request is dropped because
  // Confirm is up, but the new title remains.
  ui().GetUIInfo()->SentFeedback();
  EXPECT_EQ(ui().ActiveUI(), UI::Confirm) << "nothing shown over a question";
  EXPECT_FALSE(LogHas(UIController::kDisplayRefused)) << "and nothing logged";
  EXPECT_EQ(ui().GetUIInfo()->_titleText->GetText(), "Feedback");
  ui().UIHide();
  ui().GetUIInfo()->VersionInfo();
  ASSERT_EQ(ui().ActiveUI(), UI::Info);
  ui().DisplayUIMainMenu();
  EXPECT_EQ(ui().ActiveUI(), UI::Info) << "the menu waits behind a message";
  EXPECT_FALSE(LogHas(UIController::kDisplayRefused));
}

TEST_F(NavigationTest, PauseIsRefusedDuringTheRoundsAnimations) {
  Reach(UI::Game);
  // Back on Game normally opens Pause. With pausing switched off it must leave both the screen and
  // the time scale alone, until SetPause(true) allows it again.
  ui().SetPause(false);
  ui().UIHide();
  EXPECT_EQ(ui().ActiveUI(), UI::Game);
  EXPECT_EQ(Time::TimeScale(), 1);
  ui().SetPause(true);
  ui().DisplayUIPause();
  EXPECT_EQ(ui().ActiveUI(), UI::Pause);
}

TEST_F(NavigationTest, TheBackgroundSentBackToTheAgeGateIsDetachedAndLogged) {
  // Pushed straight onto the stack because no request leads from Privacy to Info. Privacy is then
  // the previous screen, the one the background is sent to.
  ui().PushUI(UI::Privacy);
  ui().PushUI(UI::Info);
  ui().SetUIBackgroundToPreviousUI();
  EXPECT_TRUE(LogHas(UIController::kBackgroundRefused));
  EXPECT_EQ(ui().UIBackgroundRectTransform()->transform().Parent(), nullptr);
  EXPECT_EQ(ui().UIBackgroundRectTransform()->transform().GetSiblingIndex(), 0);
}

TEST_F(NavigationTest, TheHackedMessageCannotBeClosed) {
  Reach(UI::MainMenu);
  ui().GetUIInfo()->Hacked();
  ASSERT_EQ(ui().ActiveUI(), UI::Info);
  EXPECT_FALSE(ui().GetUIInfo()->_okButton->Interactable());
  // Checked together with the OK button because either one could otherwise dismiss the message.
  EXPECT_FALSE(ui().UIBackgroundButton()->Enabled()) << "a tap on the background reaches nothing";
}

TEST_F(NavigationTest, OrientationSetsThePortraitArtsReferenceTheRightWayUp) {
  ui().SetDeviceOrientation(UIController::DeviceOrientationType::Portrait);
  auto* scaler = ui().gameObject().GetComponentInChildren<CanvasScaler>(true);
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->ReferenceResolution().x, 320);
  EXPECT_EQ(scaler->ReferenceResolution().y, 480);
  ui().SetDeviceOrientation(UIController::DeviceOrientationType::Landscape);
  EXPECT_EQ(scaler->ReferenceResolution().x, 480);
  EXPECT_EQ(scaler->ReferenceResolution().y, 320);
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 0.5f);
}

// Screens draw in the canvas's order. During every change the screen now on top is drawn over
// each screen whose panel is still on its way out (the pause card shrinking under the menu
// growing in), and once the change is over the open screens draw in the stack's order.
TEST_F(NavigationTest, TheScreenComingInIsDrawnOverTheScreensGoingOut) {
  // Walks the canvas's children in sibling order. Children that are not screens, screens without
  // an animator and those whose panel is switched off are skipped, so a closing screen counts
  // until its scale-out has ended.
  auto screensOnShow = [this] {  // back to front
    std::vector<UIScreen*> out;
    Transform& canvas = ui().UICanvas()->transform();
    for (int i = 0; i < canvas.ChildCount(); ++i) {
      auto* s = canvas.GetChild(i)->gameObject().GetComponent<UIScreen>();
      if (s && s->Animator() && s->Animator()->Panel()->gameObject().ActiveSelf()) out.push_back(s);
    }
    return out;
  };
  for (const Request& r : kRequests) {
    for (const auto& [from, to] : r.allowed) {
      SCOPED_TRACE(std::string(r.name) + " from " + UIController::Name(from));
      TearDown();
      SetUp();
      Reach(from);
      if (r.call == &UIController::DisplayUIRateGame) AllowRateGame();
      StepSeconds(0.3);
      (ui().*r.call)();
      // Frame 0 is checked before any step, so the order must be right at once after the request.
      // Fifteen frames are about 0.25 s, longer than either animation, so only open screens are
      // left afterwards.
      for (int frame = 0; frame < 15; ++frame, StepFrame()) {
        std::vector<UIScreen*> shown = screensOnShow();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(std::string(UIController::Name(shown.back()->Type())), UIController::Name(to)) << "frame " << frame;
      }
      std::vector<std::string> order;
      for (UIScreen* s : screensOnShow()) order.push_back(UIController::Name(s->Type()));
      std::vector<std::string> stack = StackNames();
      stack.erase(stack.begin());  // Display has no panel
      // With Display taken off, both lists run from back to front: Confirm opened from Game must
      // give Game, Confirm in each.
      EXPECT_EQ(order, stack);
    }
  }
}

// The promotion's place waits beside the menu, off the screen at full size. While the menu
// scales in, the place comes inside the window, and must still not be seen: no pale pixel
// of its frame or of its empty icon where it stands.
TEST_F(NavigationTest, TheMenuScalingInShowsNothingOfWhatWaitsBesideIt) {
  // The fixture draws only some frames, but this test reads the pixels of the very frame it steps.
  drawEvery = 1;
  Engine::Instance().SetRenderEnabled(true);
  GameObject* place = UIMarketingController::Instance()->CrossPromotionGameObject();
  ASSERT_NE(place, nullptr);
  ASSERT_TRUE(place->ActiveSelf()) << "offline, the place stays active, parked";
  Reach(UI::MainMenu);
  StepFrame();  // the panel at about half its size
  float scale = ui().GetUIMainMenu()->Animator()->Panel()->transform().LocalScale().x;
  // These bounds prove the frame is caught in mid-animation. At full size the place lies outside
  // the window, and finding no pale pixels would prove nothing.
  ASSERT_GT(scale, 0.2f);
  ASSERT_LT(scale, 0.9f);
  jk::Rect at = RectTransform::Of(*place).ScreenBounds();
  ASSERT_GT(at.y, 0) << "the place stands inside the window in this frame";
  ASSERT_LT(at.x + at.width, width);
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  ASSERT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(&argb, &w, &h));
  int pale = 0;
  // Two pixels are left out along each side, so that whatever borders the place is not counted as
  // part of it.
  for (int y = static_cast<int>(at.y) + 2; y < static_cast<int>(at.y + at.height) - 2; ++y)
    for (int x = static_cast<int>(at.x) + 2; x < static_cast<int>(at.x + at.width) - 2; ++x) {
      // The pixel rows run opposite to the y of ScreenBounds(): y = 0 reads row h - 1, the last in
      // the buffer.
      uint32_t p = argb[static_cast<size_t>((h - 1 - y) * w + x)];
      // Red, green and blue must all be above 200, so a strong single colour does not count, nor
      // does a grey of exactly 200.
      if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200) ++pale;
    }
  EXPECT_EQ(pale, 0) << "pale pixels inside the parked place at " << at.x << "," << at.y;
}

}  // namespace
}  // namespace jk::testing
