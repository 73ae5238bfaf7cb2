// The dialogs' words and colours, the rate dialog's availability and stars, and where
// its submit leads.
#include <cmath>
#include <cstdint>

#include "app/Script.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/device/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "util/ColorExtension.h"
#include "ui/ScreenFixture.h"
#include "ui/UIButtonLook.h"
#include "ui/UIConfirm.h"
#include "ui/UIInfo.h"
#include "ui/UIOptions.h"
#include "ui/UIRateGame.h"

namespace jk::testing {
namespace {

using UI = UIController::UIType;

// Opens the info, confirm and rate dialogs through the screen controller and compares their words,
// colours, button states and effects on the saved record. A typical test reaches the main menu,
// opens a dialog, acts on it and then reads the active screen, the dialog's parts or Save::Data(),
// which is shared by the dialogs and the menu. Tests that need a clean start for each table row
// call TearDown and SetUp themselves inside the loop.
class DialogTest : public ScreenFixture {
 protected:
  std::string Title(bool info) {
    return info ? ui().GetUIInfo()->_titleText->GetText() : ui().GetUIConfirm()->_titleText->GetText();
  }
  std::string Content(bool info) {
    return info ? ui().GetUIInfo()->_contentText->GetText() : ui().GetUIConfirm()->_contentText->GetText();
  }
  // Looked up afresh on each call, so it stays right after a test has torn the screens down and
  // set them up again.
  UIRateGame& rate() { return *ui().GetUIRateGame(); }
};

// Currency orange (1, 0.5, 0), warning red, reward green, currency "Coin", reward 20.
TEST_F(DialogTest, EveryMessageAndQuestionWithItsColourTags) {
  // A row holds a function taking the controller, not a dialog pointer, because the screens are
  // rebuilt before each row is opened. The info flag picks which dialog Title and Content read.
  struct Row {
    std::function<void(UIController&)> open;
    bool info;
    const char* title;
    std::string content;
  };
  // Colour tags carry two hex digits per channel, alpha last. The orange's green of 0.5 is 127.5
  // of 255, rounded up to 128, hence 80 in FF8000FF.
  const Row rows[] = {
      {[](UIController& u) { u.GetUIInfo()->Hacked(); }, true, "Hacked", "Change save file back to original data!"},
      {[](UIController& u) { u.GetUIInfo()->FailedInternetConnection(); }, true, "Internet Failed",
       "Not connected to the internet!"},
      {[](UIController& u) { u.GetUIInfo()->VersionInfo(); }, true, "Version", "v" + Application::Version()},
      {[](UIController& u) { u.GetUIInfo()->SentFeedback(); }, true, "Feedback",
       "Successfully sent. Thank you for the feedback!"},
      {[](UIController& u) { u.GetUIInfo()->FailedShopItemPurchase(); }, true, "Purchase",
       "Purchase failed, not enough <#FF8000FF>coins</color>."},
      {[](UIController& u) { u.GetUIInfo()->FailedToLoadRewardBasedVideoAd(); }, true, "Video Ad",
       "Sorry, no video ads available. Please try again later!"},
      {[](UIController& u) { u.GetUIConfirm()->QuitApplication(); }, false, "Exit Game",
       "Would you like to <#FF0000FF>exit the game</color>?"},
      {[](UIController& u) { u.GetUIConfirm()->ResetGame(); }, false, "Reset Game",
       "Are you sure you want to <#FF0000FF>reset the game</color>?"},
      {[](UIController& u) { u.GetUIConfirm()->RewardBasedVideoAdCurrency(); }, false, "Reward Video Ad",
       "View this ad to receive <#FF8000FF>20 coins</color>?"},
      {[](UIController& u) { u.GetUIConfirm()->RewardBasedVideoAdsTemporarilyDisabled(); }, false, "Reward Video Ad",
       "Watch whole video to <#00FF00FF>remove ads for 1 hour</color>?"},
      {[](UIController& u) { u.GetUIConfirm()->MissionComplete(); }, false, "Mission Complete",
       "Would you like to claim your <#00FF00FF>mission reward</color> now?"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    // The first TearDown closes the SetUp that the test framework ran; from then on each pass
    // closes the one before. Every message is thus opened over a main menu with no earlier dialog
    // beneath it.
    TearDown();
    SetUp();
    Reach(UI::MainMenu);
    r.open(ui());
    EXPECT_EQ(ui().ActiveUI(), r.info ? UI::Info : UI::Confirm);
    EXPECT_EQ(Title(r.info), r.title);
    EXPECT_EQ(Content(r.info), r.content);
    EXPECT_TRUE(ui().BackgroundShown());
  }
}

TEST_F(DialogTest, TheColouredWordsAreColouredAndThePunctuationIsNot) {
  Reach(UI::MainMenu);
  ui().GetUIInfo()->FailedShopItemPurchase();
  const auto& runs = ui().GetUIInfo()->_contentText->Runs();
  // At least three runs are needed: the words before the tag, the coloured word and the full stop
  // after it.
  ASSERT_GE(runs.size(), 3u);
  bool coloured = false, plainStop = false;
  for (const auto& run : runs) {
    // Green comes back from the tag as 128/255, about 0.502, so it is compared within 0.01 and not
    // for equality with 0.5.
    if (run.text.find("coins") != std::string::npos) coloured = run.hasColor && run.color.r == 1 && std::abs(run.color.g - 0.5f) < 0.01f;
    if (run.text == ".") plainStop = !run.hasColor;
  }
  EXPECT_TRUE(coloured);
  EXPECT_TRUE(plainStop);
}

TEST_F(DialogTest, TheRateDialogIsOfferedFromTheFifthRoundOfARun) {
  Reach(UI::MainMenu);
  // Calls 1 to 4 must leave the offer off and the fifth must turn it on.
  for (int rounds = 1; rounds <= 5; ++rounds) {
    game().IncrementGamePlayCounter();
    EXPECT_EQ(rate().CanDisplay(), rounds >= 5) << rounds << " rounds";
  }
  Save::Data().UIRateGameEnabled = false;
  EXPECT_FALSE(rate().CanDisplay()) << "never again after a submit";
  // Switched back on before the age changes, so that the next refusal can only come from the age;
  // the five rounds still count.
  Save::Data().UIRateGameEnabled = true;
  Save::Data().AgeRangeType = 1;  // younger than thirteen
  EXPECT_FALSE(rate().CanDisplay());
}

// A record sealed again by hand can hold any value of its fields' range.
TEST_F(DialogTest, StoredCountsAndTimesAtTheEndsOfTheirRangeStayInIt) {
  // Set before the menu is reached, because reaching it counts a visit: adding one to INT32_MAX
  // would overflow a signed integer.
  Save::Data().GamePlayCounter = INT32_MAX;
  Reach(UI::MainMenu);
  EXPECT_EQ(Save::Data().GamePlayCounter, INT32_MAX) << "the menu's visit count stays at the top";
  AllowRateGame();
  // INT64_MIN lies far in the past and INT64_MAX far in the future. The times have to be compared
  // directly: now minus INT64_MIN would not fit in 64 bits for any now from zero up.
  struct { int64_t next; bool offered; } table[] = {{INT64_MIN, true}, {0, true}, {INT64_MAX, false}};
  for (auto& row : table) {
    Save::Data().UIRateGameNextShowTime = row.next;
    EXPECT_EQ(rate().CanDisplay(), row.offered) << row.next;
  }
}

TEST_F(DialogTest, NotNowPostponesTheRateDialogADayToTheMinute) {
  AllowRateGame();
  Reach(UI::MainMenu);
  ui().DisplayUIRateGame();
  ASSERT_EQ(ui().ActiveUI(), UI::RateGame);
  rate().No();  // at 10:00
  EXPECT_EQ(ui().ActiveUI(), UI::MainMenu);
  EXPECT_FALSE(ui().BackgroundShown());
  // The first row is the moment of the refusal on the 23rd, the other four fall on the 24th.
  // 09:59:59 is still too early and 10:00:00 is enough, so the end of the wait is inclusive.
  struct { int hour, minute, second; bool offered; } table[] = {
      {10, 0, 0, false}, {9, 59, 0, false}, {9, 59, 59, false}, {10, 0, 0, true}, {10, 1, 0, true}};
  for (int i = 0; i < 5; ++i) {
    int day = i == 0 ? 23 : 24;
    LocalTime::SetNowForTests(LocalTime::Ticks(2026, 12, day, table[i].hour, table[i].minute, table[i].second));
    EXPECT_EQ(rate().CanDisplay(), table[i].offered) << "day " << day << " " << table[i].hour << ":" << table[i].minute
                                                     << ":" << table[i].second;
  }
}

TEST_F(DialogTest, TheStarSliderTable) {
  AllowRateGame();
  Reach(UI::MainMenu);
  ui().DisplayUIRateGame();
  // Neighbouring values sit on both sides of each limit, such as 0.4 for two stars and 0.41 for
  // three. The final 0 comes after a full row, to show that the stars go out and the submit is
  // disabled again.
  struct { float v; int stars; } table[] = {{0, 0},    {0.001f, 0}, {0.002f, 1}, {0.16f, 1}, {0.17f, 2}, {0.4f, 2},
                                            {0.41f, 3}, {0.63f, 3},  {0.64f, 4},  {0.85f, 4}, {0.86f, 5}, {1, 5}, {0, 0}};
  for (auto& row : table) {
    rate()._androidStarSlider->SetValue(row.v);
    EXPECT_EQ(rate().StarsLit(), row.stars) << "at " << row.v;
    EXPECT_EQ(rate()._androidSubmitButton->Interactable(), row.stars > 0) << "at " << row.v;
    EXPECT_EQ(rate()._androidThirdStarImage->GetColor() == ColorExtension::HexToColor("#009688FF"), row.stars >= 3);
  }
}

// The stars are rated by a finger through the real input path, not only by the slider's value.
TEST_F(DialogTest, AFingerOnTheStarsRatesAndLightsTheSubmit) {
  AllowRateGame();
  Reach(UI::MainMenu);
  ui().DisplayUIRateGame();
  StepFrames(40);  // the dialog has grown to its size
  auto* look = rate()._androidSubmitButton->gameObject().GetComponent<UIButtonLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(look->ShowsDisabled()) << "no stars yet: the submit looks disabled";
  struct { float at; int stars; } table[] = {{0.7f, 4}, {0.95f, 5}, {0.3f, 2}};
  for (auto& row : table) {
    // Bounds are read after a forced layout and anew for each tap, so the point is worked out from
    // where the slider is now.
    Canvas::ForceUpdateCanvases();
    Rect r = rate()._androidStarSlider->rectTransform().ScreenBounds();
    // The point lies at the given share of the slider's width. A tap at 0.7 falls between the
    // limits near 0.64 and 0.85 and lights four stars; the last tap, at 0.3, has to bring five
    // stars down to two.
    Vector2 p{r.x + r.width * row.at, r.y + r.height / 2};
    // Press and release each get a frame of their own, as with a real finger.
    Input::QueueTouch(Input::RawKind::Down, 1, p);
    StepFrame();
    Input::QueueTouch(Input::RawKind::Up, 1, p);
    StepFrame();
    EXPECT_EQ(rate().StarsLit(), row.stars) << "a tap at " << row.at << " of the row";
    EXPECT_TRUE(rate()._androidSubmitButton->Interactable());
    EXPECT_FALSE(look->ShowsDisabled());
    Text* caption = rate()._androidSubmitButtonTextButton->gameObject().GetComponentInChildren<Text>(true);
    EXPECT_EQ(caption->GetColor(), ColorExtension::HexToColor("#009688FF"))
        << "the caption keeps its own colour on the live pill";
  }
}

// The show verb opens a screen for a picture even where the screen's own rules would not.
TEST_F(DialogTest, TheShowVerbOpensTheRateDialogDirectly) {
  // The verb has to be registered before a line using it can be validated or run.
  RegisterScreenScriptCommands();
  std::string why;
  EXPECT_FALSE(ScriptCommands::ValidateLine("show", {"Nowhere"}, &why));
  EXPECT_FALSE(ScriptCommands::ValidateLine("show", {}, &why));
  EXPECT_FALSE(ScriptCommands::ValidateLine("show", {"Privacy"}, &why)) << "the gate is not a screen of the manager";
  ASSERT_TRUE(ScriptCommands::ValidateLine("show", {"RateGame"}, &why)) << why;
  Reach(UI::MainMenu);
  // Without this the test would prove nothing: the dialog must be refused by its own rules at the
  // moment the verb opens it.
  ASSERT_FALSE(rate().CanDisplay()) << "the first rounds of a run";
  ScriptContext ctx;
  ASSERT_TRUE(ScriptCommands::RunLine("show", {"RateGame"}, ctx)) << ctx.error;
  EXPECT_EQ(ui().ActiveUI(), UI::RateGame);
  EXPECT_TRUE(ui().BackgroundShown());
}

TEST_F(DialogTest, ThreeStarsLeadToTheStoreFewerToAFeedbackMail) {
  // The two values sit on either side of the third star: 0.41 lights three and goes to the store,
  // 0.4 lights two and goes to the mail.
  struct { float v; std::string url; } table[] = {
      {0.41f, "https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper"},
      {0.4f,
       "mailto:feedback@vestrel.example?subject=Junction%20Keeper%20Issue%20-%20Android%20V1.2.0"
       "&body=Please%20tell%20us%20your%20issue%3A%20"},
  };
  for (auto& row : table) {
    TearDown();
    SetUp();
    // Platform, store address and version are set after each SetUp and before the submit, which
    // builds its address from them: version 1.2.0 comes out as "Android%20V1.2.0" in the mail's
    // subject.
    ScreenCalls::SetPlatformForTests(RuntimePlatform::Android);
    game().SetAndroidURL("https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper");
    Save::Data().Version = "1.2.0";
    AllowRateGame();
    Reach(UI::MainMenu);
    ui().DisplayUIRateGame();
    rate()._androidStarSlider->SetValue(row.v);
    rate().Yes();
    EXPECT_EQ(rate().LastOpenedURL(), row.url) << "at " << row.v;
    // Both ways out switch the offer off for good, the mail as well as the store.
    EXPECT_FALSE(Save::Data().UIRateGameEnabled);
    EXPECT_EQ(ui().ActiveUI(), UI::MainMenu);
    EXPECT_EQ(rate().StarsLit(), 0) << "the dialog greys its stars as it hides";
  }
}

TEST_F(DialogTest, OnlyWebAndMailAddressesLeaveTheGame) {
  // A mail may carry a subject and a body, with the field name in either case, but attach, cc or
  // bcc refuses the whole address even next to an allowed field. A web address with a line break
  // in it is refused despite its good beginning, and so is an empty one.
  struct { const char* url; bool allowed; } table[] = {
      {"https://play.google.com/store/apps/developer?id=Vestrel", true},
      {"http://example.com", true},
      {"mailto:someone@example.com?subject=Hi", true},
      {"mailto:someone@example.com?Subject=Hi&body=Hello%20there", true},
      {"mailto:someone@example.com?subject=Hi&attach=/home/player/.ssh/id_rsa", false},
      {"mailto:someone@example.com?cc=other@example.com", false},
      {"mailto:someone@example.com?body=x&bcc=other@example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/\n--help", false},
      {"; rm -rf ~", false},
      {"", false},
  };
  for (auto& row : table) EXPECT_EQ(Application::OpenURL(row.url), row.allowed) << row.url;
}

TEST_F(DialogTest, ResetGameClearsTheRecordAndReturnsToTheMainMenu) {
  Reach(UI::Options);
  // Values a fresh record does not have, so that the checks after the reset can tell a cleared
  // record from an untouched one.
  Save::Data().Coin = 300;
  Save::Data().HighScore = 99;
  Save::Data().VibrateEnabled = false;
  // This only asks the question; the record is cleared by Yes, which also takes the confirm and
  // options screens off the stack.
  ui().GetUIConfirm()->ResetGame();
  ASSERT_EQ(ui().ActiveUI(), UI::Confirm);
  ui().GetUIConfirm()->Yes();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "MainMenu"}));
  EXPECT_FALSE(ui().BackgroundShown());
  EXPECT_EQ(Save::Data().Coin, 0);
  EXPECT_EQ(Save::Data().HighScore, 0);
  EXPECT_EQ(Save::Data().GamePlayCounter, 1) << "the menu counted its visit from zero again";
  EXPECT_TRUE(ui().GetUIOptions()->_vibrateToggle->IsOn()) << "the controls show the reset settings";
}

}  // namespace
}  // namespace jk::testing
