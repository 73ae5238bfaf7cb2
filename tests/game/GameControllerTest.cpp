/*
 * Exercises the game controller on a crossing built with no round, then the boot scene's hand-over
 * to the game. Calls on the controller are judged by what they leave behind: the shared save data,
 * the written save file, the time scale, the camera and the trace. Trace events are read last,
 * because reading them closes the trace file. The number and address tests need no engine, while
 * the boot test loads the shipped settings and scenes itself and steps time across the moment of
 * the switch.
 */
#include "app/GameScene.h"
#include "game/GameFixture.h"
#include "game/LoadSceneController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "ui/ScreenCalls.h"
#include "ui/UIRateGame.h"

namespace jk::testing {
namespace {

TEST(GameControllerNumbers, GroupsByThousandsWithTheGivenSeparator) {
  struct Case { long long n; const char* sep; const char* want; };
  // The sign does not count towards a group, so -999 stays whole. U+202F in the last row takes
  // three bytes in UTF-8, more than a single char could hold, so the separator is a string.
  const Case cases[] = {{0, ",", "0"},           {999, ",", "999"},           {1000, ",", "1,000"},
                        {12345, ",", "12,345"},  {-1234567, ",", "-1,234,567"}, {1234567, ".", "1.234.567"},
                        {-999, ",", "-999"},     {1000000, "\u202F", "1\u202F000\u202F000"}};
  for (const Case& c : cases) EXPECT_EQ(GameController::NumberToStringCommaNumber(c.n, c.sep), c.want) << c.n;
  // The "C" locale gives no separator: a comma stands in.
  EXPECT_EQ(GameController::NumberToStringCommaNumber(12345), "12,345");
}

TEST(GameControllerStore, AddressesComeFromTheProjectKey) {
  // Spaces and hyphens drop out of the Android package name: "junction keeper-2" ends as
  // junctionkeeper2. The iOS address below turns the space into a hyphen instead.
  EXPECT_EQ(GameController::AndroidStoreURL("junction keeper-2"),
            "https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper2");
  EXPECT_EQ(GameController::IOSStoreURL("junction keeper", 123), "https://apps.apple.com/ca/app/junction-keeper/id123?mt=8");
}

class GameControllerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::NoRound);
    // BuildGame swaps the first screen and switches the privacy gate off after the scene has
    // loaded, so the first frame has to come after it.
    StepFrame();
  }
};

TEST_F(GameControllerTest, ScoresAndCoinsClampWhereTheyShouldAndCoinsSaveAtOnce) {
  game().SetScore(-5, 0);
  EXPECT_EQ(Save::Data().Score, 0);
  // No frame runs between these calls, so the total must change at once even where 0.1 is passed:
  // 0 + 5 - 10 leaves -5.
  game().AddScore(5, 0.1f);
  game().AddScore(-10, 0);  // adding does not clamp
  EXPECT_EQ(Save::Data().Score, -5);
  game().SetCoin(3, 0);
  // 3 - 10 is held at 0, and 0 is what gets stored: had -7 been kept, adding 2 below would give
  // -5.
  game().RemoveCoin(10, 0);
  EXPECT_EQ(Save::Data().Coin, 0);
  game().AddCoin(2, 0);
  EXPECT_EQ(Save::Data().Coin, 2);
  // The coin was saved at once: the file has the new total as soon as the writer is done.
  SaveGameController::Instance()->WaitForSaves();
  std::string path = SaveGameController::SavePath();
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // A plain text search, so it depends on the writer putting one space after the colon.
  EXPECT_NE(text.find("\"Coin\": 2"), std::string::npos) << path;
}

TEST_F(GameControllerTest, VibrationFollowsThePlayersSwitchAndTheRatingGoesThroughTheSafeOpener) {
  Save::Data().VibrateEnabled = false;
  game().Vibrate();
  Save::Data().VibrateEnabled = true;
  game().Vibrate();

  ScreenCalls::SetPlatformForTests(RuntimePlatform::Android);
  game().SetAndroidURL("https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper");
  EXPECT_EQ(game().RateGame(), game().AndroidURL());
  // A store address is a setting: one that is not a web page does not leave the game.
  game().SetAndroidURL("file:///etc/passwd");
  game().RateGame();
  ScreenCalls::SetPlatformForTests(RuntimePlatform::Desktop);
  // Without an argument RateGame goes by the platform set above; for Desktop it has no store page
  // and returns an empty address.
  EXPECT_EQ(game().RateGame(), "");
  ScreenCalls::ResetForTests();

  // TraceEvents closes the trace and sends later events to another file, so the calls under test
  // must all come before this line. The second read below goes back to the same first file.
  auto buzz = TraceEvents("vibrate");
  ASSERT_EQ(buzz.size(), 1u);  // only while the switch is on
  EXPECT_EQ(buzz[0]["device"], false);  // headless: nothing to shake, the request still shows
  auto opened = TraceEvents("open-url");
  // RateGame ran three times, but the desktop call opens nothing. A refused address is still
  // recorded, with allowed set to false.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["allowed"], true);
  EXPECT_EQ(opened[1]["url"], "file:///etc/passwd");
  EXPECT_EQ(opened[1]["allowed"], false);
}

TEST_F(GameControllerTest, TheRateDialogShowsTheGamesDefaultIcon) {
  // Without this check two missing icons would compare equal below and the test would pass.
  ASSERT_NE(game().DefaultIconSprite(), nullptr);
  UIRateGame* rate = UIController::Instance()->GetUIRateGame();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->_androidIconImage->GetSprite(), game().DefaultIconSprite());
  game().SetDefaultIcon(nullptr);
  EXPECT_EQ(game().DefaultIconSprite(), nullptr);
}

TEST_F(GameControllerTest, StorePagesPauseShakeAndCounters) {
  game().UpdateStoreAddresses("Junction Keeper");
  game()._appleID = 42;
  EXPECT_EQ(game().RateGame(GameController::Platform::Android), game().AndroidURL());
  EXPECT_EQ(game().RateGame(GameController::Platform::WindowsEditor), game().AndroidURL());
  EXPECT_EQ(game().RateGame(GameController::Platform::IPhone), game().IOSURL() + "&action=write-review");
  EXPECT_EQ(game().RateGame(GameController::Platform::Other), "");
  EXPECT_EQ(game().AndroidURL(), "https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper");

  game().PauseGame();
  EXPECT_EQ(Time::TimeScale(), 0);
  game().ResumeGame();
  EXPECT_EQ(Time::TimeScale(), 1);

  Vector3 home = Camera::Main()->transform().Position();
  game().ShakeCamera(0.5f, 1, 10, 90);
  EXPECT_TRUE(game().ShakingCamera());
  game().ShakeCamera(5, 1, 10, 90);  // dropped while one runs
  // 0.7 s outlasts the first shake's 0.5 s but not the second's 5 s, so a camera still shaking
  // here would mean the second call had taken over.
  StepSeconds(0.7);
  EXPECT_FALSE(game().ShakingCamera());
  EXPECT_EQ(Camera::Main()->transform().Position(), home);

  // Raised first so that the zeros below can only come from the reset. The saved tutorial flag is
  // set to true for the same reason, as the reset clears it too.
  game().IncrementGamePlayCounter();
  game().IncrementGameOverCounter();
  Save::Data().TutorialComplete = true;
  game().ResetGameCounters();
  EXPECT_EQ(game().GamePlayCounter(), 0);
  EXPECT_EQ(game().GameOverCounter(), 0);
  EXPECT_FALSE(Save::Data().TutorialComplete);
}

// Stands on the bare engine fixture because GameFixture would lay its test settings over the
// shipped ones.
class BootTest : public EngineFixture {};

TEST_F(BootTest, TheLogoFadesInAndTheGameComesNoEarlierThanFourPointOneSeconds) {
  Settings::Clear();
  std::string error;
  ASSERT_TRUE(Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_boot.json", &error)) << error;
  ASSERT_TRUE(Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json", &error)) << error;
  RegisterGameScenes();
  SceneManager::Instance().LoadScene("Boot");
  SceneManager::Instance().EndFrame();
  SpriteRenderer* logo = GameObject::Find("VestrelLogoImage")->GetComponent<SpriteRenderer>();
  StepFrame();
  EXPECT_LT(logo->GetColor().a, 0.1f);
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(logo->GetColor().a, 1.0f);
  // The game loads in a few frames but waits for the logo's time.
  StepSeconds(4.0 - 1.1 - 1.0 / 60);
  // One frame, 1.1 s and the step above add up to 4.0 s, just short of the 4.1 s limit. The 0.3 s
  // below reach 4.3 s, so the switch must fall between the two.
  EXPECT_EQ(SceneManager::Instance().ActiveScene()->Name(), "Boot");
  EXPECT_NE(LoadSceneController::Instance(), nullptr);
  StepSeconds(0.3);
  EXPECT_EQ(SceneManager::Instance().ActiveScene()->Name(), "Game");
  StepFrames(3);
  EXPECT_EQ(LoadSceneController::Instance(), nullptr);  // the boot component removed itself
  EXPECT_NE(WorldController::Instance(), nullptr);
}

}  // namespace
}  // namespace jk::testing
