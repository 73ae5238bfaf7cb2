// The controller in a headless engine: start-up loads, saves, the tamper flag, failures.
#include <gtest/gtest.h>

#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "progress/SaveGameController.h"
#include "progress/SaveControllerFixture.h"

namespace jk {
namespace {

using testing::FirstDifference;
using testing::Members;
using testing::Resealed;
using testing::SaveFixture;
using SaveGameControllerTest = testing::SaveControllerFixture;

// SetUp removes the folder, so Start finds no file. It must then write a sealed record straight
// away, without a call to SaveGame from the test.
TEST_F(SaveGameControllerTest, FirstStartWritesANewRecordAtOnce) {
  SaveGameController& c = Start();
  EXPECT_EQ(SaveGameController::Instance(), &c);
  EXPECT_FALSE(c.Hacked());
  const std::string want = NewRecordText();
  EXPECT_EQ(File(), want) << FirstDifference(File(), want);
  // The expected record is read from the text and not built from defaults, because sealing also
  // fills HashOfContents and the controller's record holds that digest after its save.
  SaveGameData expected;
  ASSERT_EQ(SaveGameFile::Read(want, &expected), SaveGameFile::ReadResult::Loaded);
  EXPECT_EQ(c.SaveGameData(), expected);
  EXPECT_EQ(c.SaveGameData().Version, Application::Version());
  EXPECT_TRUE(Temporaries().empty());
  auto loads = Events("load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["result"], "new");
  auto saves = Events("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["ok"], true);
  EXPECT_EQ(saves[0]["bytes"], want.size());
  EXPECT_TRUE(errors.empty());
}

// Each Start destroys the running controller and reads the file again, which stands in for
// quitting and restarting the game.
TEST_F(SaveGameControllerTest, ChangesReachTheFileOnlyThroughSaveGame) {
  SaveGameController& c = Start();
  c.SaveGameData().Coin = 12;
  c.SaveGameData().GameOverScoreList = {40, 5};
  const std::string before = File();
  Start();  // a run that ended without saving loses the change
  EXPECT_EQ(SaveGameController::Instance()->SaveGameData().Coin, 0);
  EXPECT_EQ(File(), before);

  // Start destroyed the controller that c refers to, so the new one is fetched through Instance
  // and c must not be used from here on.
  SaveGameController& again = *SaveGameController::Instance();
  again.SaveGameData().Coin = 12;
  again.SaveGameData().AlphaModifier = 0.35f;
  again.SaveGame();
  SaveGameController& next = Start();
  EXPECT_FALSE(next.Hacked());
  EXPECT_EQ(next.SaveGameData().Coin, 12);
  EXPECT_EQ(next.SaveGameData().AlphaModifier, 0.35f);
  EXPECT_EQ(Events("load").back()["result"], "loaded");
}

// Loading a file from another version turns the rate flag on in memory but keeps the old Version.
// Only the next SaveGame stamps the running version and writes both to disk.
TEST_F(SaveGameControllerTest, VersionChangeRearmsTheRateDialogInMemoryOnly) {
  const std::string played = SaveFixture("PlayedRecord.dat");  // saved by version 0.9.2-β, rate flag off
  WriteFile(played);
  SaveGameController& c = Start();
  EXPECT_FALSE(c.Hacked());
  EXPECT_TRUE(c.SaveGameData().UIRateGameEnabled);
  EXPECT_EQ(c.SaveGameData().Version, "0.9.2-\u03b2");
  EXPECT_EQ(File(), played) << "loading writes nothing";
  c.SaveGame();
  auto members = Members(File());
  EXPECT_EQ(members["Version"], Application::Version());
  EXPECT_EQ(members["UIRateGameEnabled"], true);

  // Saved by this version with the flag off: it stays off.
  auto same = Members(played);
  // Changing Version alters text that the digest covers, so the record is sealed again. Otherwise
  // the load would report a hacked file and the flag rule would not be tested on its own.
  same["Version"] = Application::Version();
  WriteFile(Resealed(same));
  EXPECT_FALSE(Start().SaveGameData().UIRateGameEnabled);
}

TEST_F(SaveGameControllerTest, TamperedFileIsUsedButNeverWrittenAgain) {
  std::string text = SaveFixture("PlayedRecord.dat");  // a hand edit of a real save
  // The 12 characters replaced are exactly the member name with its quotes, the colon, the space
  // and 2481. The digest is left as it was, so it no longer matches.
  text.replace(text.find("\"Coin\": 2481"), 12, "\"Coin\": 999999");
  WriteFile(text);
  SaveGameController& c = Start();
  EXPECT_TRUE(c.Hacked());
  EXPECT_EQ(c.SaveGameData().Coin, 999999);
  EXPECT_EQ(Events("load").back()["result"], "hacked");
  EXPECT_EQ(Dump::Build()["hacked"], true);

  // A save stamps the running version, and this file carries an older one, so an unchanged Version
  // shows that SaveGame stops before it touches the record.
  const std::string version = c.SaveGameData().Version;
  c.SaveGameData().Coin = 5;
  for (int i = 0; i < 3; ++i) c.SaveGame();
  EXPECT_EQ(File(), text) << "the file keeps its bytes";
  EXPECT_EQ(c.SaveGameData().Version, version) << "no version stamp either";
  EXPECT_TRUE(Events("save").empty());

  EXPECT_TRUE(Start().Hacked()) << "the next start checks the same file again";
}

// The old bytes are kept beside the new record, the newest broken file replacing any older
// one, so a cut file or a disk error costs no progress that can still be dug out.
TEST_F(SaveGameControllerTest, BrokenOrEmptyFileIsKeptAsideAndReplacedByANewRecord) {
  const std::string golden = SaveFixture("NewRecord.dat");
  // None of these parses as a record, so they take the replace path and not the hacked one, which
  // keeps the file in place. The 300-character piece stands for a file cut short.
  const std::string broken[] = {"", "\n", "not json", "null", "[1, 2]", golden.substr(0, 300),
                                std::string(4096, '\0')};
  const std::string aside = SaveGameController::SavePath() + ".unreadable";
  // The passes share one folder, so each finds the previous pass's file already at the aside path
  // and must overwrite it.
  for (const std::string& text : broken) {
    SCOPED_TRACE(text.substr(0, 20));
    WriteFile(text);
    // Clearing the log means that the line found below comes from this start and not from an
    // earlier pass.
    Log::Clear();
    SaveGameController& c = Start();
    EXPECT_FALSE(c.Hacked());
    EXPECT_EQ(File(), NewRecordText());
    EXPECT_EQ(FileIO::ReadAllText(aside).value_or("<none>"), text);
    EXPECT_EQ(Events("load").back()["result"], "replaced");
    auto lines = Log::Recent(5);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("GameData.dat.unreadable") != std::string::npos; }))
        << "the move is logged";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  // A folder in the file's place is moved aside too (over the older file), and the game saves again.
  std::filesystem::remove(SaveGameController::SavePath());
  // A plain rename cannot put a folder over the regular file that the loop left at the aside path,
  // so that file has to go first. The inner folder shows that the contents move along.
  std::filesystem::create_directories(SaveGameController::SavePath() + "/inside");
  SaveGameController& c = Start();
  EXPECT_FALSE(c.Hacked());
  EXPECT_EQ(File(), NewRecordText());
  EXPECT_TRUE(std::filesystem::is_directory(aside + "/inside"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each failed save gives one error line, so three attempts give three. A failure neither drops the
// change in memory nor stops later saves from being tried.
TEST_F(SaveGameControllerTest, FailedSaveLogsOnceKeepsTheOldFileAndRetriesNextTime) {
  SaveGameController& c = Start();
  const std::string before = File();
  BlockFolder();
  c.SaveGameData().Coin = 3;
  for (int i = 0; i < 3; ++i) {
    c.SaveGame();
    StepFrame();
  }
  EXPECT_EQ(errors.size(), 3u);
  if (!errors.empty()) {
    EXPECT_NE(errors[0].find("Could not save game"), std::string::npos) << errors[0];
  }
  EXPECT_EQ(c.SaveGameData().Coin, 3) << "the record in memory is kept";
  auto saves = Events("save");
  // One successful save from the first start and three failed ones. The trace lies beside the data
  // folder, so it can be read while the folder is blocked.
  ASSERT_EQ(saves.size(), 4u);
  EXPECT_EQ(saves.back()["ok"], false);
  EXPECT_FALSE(saves.back()["error"].get<std::string>().empty());

  UnblockFolder();
  EXPECT_EQ(File(), before);
  EXPECT_TRUE(Temporaries().empty());
  // Coin is not set again: this save succeeds with the value that the failed ones could not write.
  c.SaveGame();
  EXPECT_EQ(Members(File())["Coin"], 3);
  EXPECT_EQ(Events("save").back()["ok"], true);
}

// A thousand coins in one frame: the calls return without waiting for the disk, and the
// file ends with the last record, however many of the saves were collapsed on the way.
TEST_F(SaveGameControllerTest, ABurstOfAThousandSavesLeavesTheLastRecord) {
  SaveGameController& c = Start();
  const size_t before = Events("save").size();
  for (int coin = 1; coin <= 1000; ++coin) {
    c.SaveGameData().Coin = coin;
    c.SaveGame();
  }
  StepFrame();
  EXPECT_EQ(Members(File())["Coin"], 1000);
  auto saves = Events("save");
  // How many saves are merged depends on the writer thread's timing, so only bounds are checked:
  // at least one new event and at most one for each call.
  EXPECT_GT(saves.size(), before);
  EXPECT_LE(saves.size(), before + 1000);
  for (const auto& s : saves) EXPECT_EQ(s["ok"], true);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Start().SaveGameData().Coin, 1000);
}

TEST_F(SaveGameControllerTest, OneInstanceLoadsAndSurvivesSceneLoads) {
  SaveGameController& first = Start();
  // With the file gone, a controller that loaded would write a new record, as a first start does.
  // The file's absence below therefore shows that the duplicate never loaded.
  std::filesystem::remove(SaveGameController::SavePath());
  GameObject& second = GameObject::Create("SaveGameController (2)");
  second.AddComponent<SaveGameController>();
  StepFrame();
  EXPECT_EQ(SaveGameController::Instance(), &first);
  EXPECT_EQ(GameObject::Find("SaveGameController (2)"), nullptr) << "a duplicate destroys its own object";
  EXPECT_FALSE(FileIO::Exists(SaveGameController::SavePath())) << "and does not load";

  // The new scene creates nothing, so a controller found after the switch must have been carried
  // over.
  SceneManager::Instance().Register("Other", [](Scene&) {});
  SceneManager::Instance().LoadScene("Other");
  SceneManager::Instance().EndFrame();
  StepFrame();
  EXPECT_EQ(SaveGameController::Instance(), &first);
  EXPECT_NE(GameObject::Find("SaveGameController"), nullptr);
}

// The changes are not saved first, so the dump has to come from the record in memory and not from
// the file.
TEST_F(SaveGameControllerTest, DumpShowsEveryMemberOfTheLiveRecord) {
  SaveGameController& c = Start();
  c.SaveGameData().Coin = 41;
  c.SaveGameData().BackgroundMusicVolume = 0.25f;
  auto dump = Dump::Build();
  ASSERT_TRUE(dump.contains("save"));
  EXPECT_EQ(dump["save"], Members(SaveGameFile::Text(c.SaveGameData())));
  EXPECT_EQ(dump["save"].size(), 29u);
  EXPECT_EQ(dump["save"]["Coin"], 41);
  // Sorted keys would not put Version first, so this checks that the dump keeps the order of the
  // file's members.
  EXPECT_EQ(dump["save"].begin().key(), "Version");
  EXPECT_EQ(dump["hacked"], false);
}

}  // namespace
}  // namespace jk
