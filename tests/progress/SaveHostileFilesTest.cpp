// Save files the game did not write: devices, FIFOs and floods planted in the data folder,
// a file this run may not read, a second copy of the game on the same folder, and records
// sealed again with values at the ends of their range.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "game/GameController.h"
#include "progress/SaveControllerFixture.h"

namespace jk {
namespace {

using testing::Members;
using testing::Resealed;
using testing::SaveFixture;
using SaveHostileFilesTest = testing::SaveControllerFixture;
namespace fs = std::filesystem;

std::string Aside() { return SaveGameController::SavePath() + ".unreadable"; }

// Each of these used to hang the start, flood the memory or be taken as a record: now each is
// moved aside like any unreadable file, and the start goes on with a new record.
TEST_F(SaveHostileFilesTest, DevicesFifosAndFloodsAreUnreadableAndTheStartGoesOn) {
  const std::string save = SaveGameController::SavePath();
  auto played = Members(SaveFixture("PlayedRecord.dat"));
  auto padded = played;
  padded["Version"] = std::string(SaveGameFile::kMaxFileBytes, 'v');  // a sealed record, but no save is that long
  auto deep = played;
  deep["Extra"] = nlohmann::ordered_json::array();
  for (int i = 0; i < 40; ++i) deep["Extra"] = nlohmann::ordered_json::array({deep["Extra"]});
  struct Case {
    const char* what;
    std::function<void()> plant;
    fs::file_type kept;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", save); }, fs::file_type::symlink},
      {"50 MB of [", [&] { WriteFile(std::string(50 << 20, '[')); }, fs::file_type::regular},
      {"a sealed record over 1 MB", [&] { WriteFile(Resealed(padded)); }, fs::file_type::regular},
      {"a sealed record nested 42 deep", [&] { WriteFile(Resealed(deep)); }, fs::file_type::regular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(save);
    c.plant();
    SaveGameController& started = Start();
    EXPECT_FALSE(started.Hacked());
    EXPECT_EQ(started.SaveGameData().Coin, 0);
    EXPECT_EQ(Events("load").back()["result"], "replaced");
    EXPECT_EQ(fs::symlink_status(save).type(), fs::file_type::regular);
    EXPECT_EQ(File(), NewRecordText());
    EXPECT_EQ(fs::symlink_status(Aside()).type(), c.kept) << "kept aside as it was";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// No right to read the file is no proof that it is broken: it stays exactly as it was and
// the run plays on a record in memory. The same holds when a broken file cannot be moved.
TEST_F(SaveHostileFilesTest, AFileThatCannotBeReadOrMovedIsNeverWrittenOver) {
  const std::string save = SaveGameController::SavePath();
  const std::string played = SaveFixture("PlayedRecord.dat");
  struct Case {
    const char* what;
    std::string text;
    mode_t fileMode, folderMode;
  };
  const Case cases[] = {
      {"a save this user may not read", played, 0000, 0777},
      {"a broken file in a folder this user may not change", "{ cut sho", 0644, 0555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Aside());
    WriteFile(c.text);
    ::chmod(save.c_str(), c.fileMode);
    ::chmod(dir.c_str(), c.folderMode);
    bool ok = InChild(
        [&] {
          errors.clear();
          SaveGameController& started = Start();
          EXPECT_FALSE(started.Hacked());
          EXPECT_EQ(started.SaveGameData().Coin, 0) << "a new record, in memory";
          started.SaveGameData().Coin = 5;
          started.SaveGame();
          ASSERT_EQ(errors.size(), 1u) << "said once, at the start";
          EXPECT_NE(errors[0].find("without saving"), std::string::npos) << errors[0];
        },
        /*asOtherUser=*/true);
    ::chmod(dir.c_str(), 0755);
    ::chmod(save.c_str(), 0644);
    EXPECT_TRUE(ok);
    EXPECT_EQ(File(), c.text) << "the file keeps its bytes";
    EXPECT_FALSE(fs::exists(Aside()));
    EXPECT_TRUE(Temporaries().empty());
  }
}

// The second copy reads the progress as it stands and plays on, but never writes: not its
// saves, not a new record, and it leaves a broken file for the first copy to deal with.
TEST_F(SaveHostileFilesTest, ASecondCopyOnTheSameFolderPlaysWithoutSaving) {
  SaveGameController& first = Start();  // holds the folder since the engine took it
  first.SaveGameData().Coin = 40;
  first.SaveGame();
  const std::string saved = File();
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken file" : "good file");
    if (broken) WriteFile("{ cut sho");
    const std::string before = File();
    bool ok = InChild([&] {
      Application::Init(dir.string());  // the second copy starting up on the same folder
      errors.clear();
      SaveGameController& second = Start();
      EXPECT_EQ(second.SaveGameData().Coin, broken ? 0 : 40);
      second.SaveGameData().Coin = 41;
      second.SaveGame();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Another copy of the game is using the data folder"), std::string::npos) << errors[0];
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(fs::exists(Aside()));
    EXPECT_TRUE(Temporaries().empty());
  }
  // The first copy goes on saving as ever.
  WriteFile(saved);
  first.SaveGameData().Coin = 42;
  first.SaveGame();
  EXPECT_EQ(Members(File())["Coin"], 42);
}

TEST_F(SaveHostileFilesTest, ASaveNeverWritesThroughAPlantedTemporaryLink) {
  const fs::path victim = dir.string() + "-victim";
  std::ofstream(victim) << "not the game's";
  fs::create_symlink(victim, SaveGameController::SavePath() + ".tmp");
  SaveGameController& c = Start();
  c.SaveGameData().Coin = 9;
  c.SaveGame();
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
  EXPECT_EQ(fs::symlink_status(SaveGameController::SavePath()).type(), fs::file_type::regular);
  EXPECT_EQ(Members(File())["Coin"], 9);
  fs::remove(victim);
}

// A record sealed again by hand with counts at the ends of their range: the next coin must
// hold the balance at the top, and negative counts read as none.
TEST_F(SaveHostileFilesTest, CountsAtTheEndsOfTheirRangeStayInIt) {
  auto members = Members(SaveFixture("PlayedRecord.dat"));
  members["Version"] = Application::Version();
  members["Coin"] = INT32_MAX;
  WriteFile(Resealed(members));
  SaveGameController& c = Start();
  ASSERT_FALSE(c.Hacked());
  GameController& game = GameObject::Create("GameController").AddComponent<GameController>();
  game.AddCoin(1, 0);
  EXPECT_EQ(c.SaveGameData().Coin, INT32_MAX);
  EXPECT_EQ(Members(File())["Coin"], INT32_MAX);
  game.RemoveCoin(INT32_MIN, 0);
  EXPECT_EQ(c.SaveGameData().Coin, INT32_MAX);
  game.RemoveCoin(INT32_MAX, 0);
  EXPECT_EQ(c.SaveGameData().Coin, 0);

  members["Coin"] = -5;
  members["GamePlayCounter"] = INT32_MIN;
  members["AdsDelayCounter"] = -1;
  members["MissionClaimedCounterArray"][4] = INT32_MIN;
  WriteFile(Resealed(members));
  SaveGameData& r = Start().SaveGameData();
  EXPECT_EQ(r.Coin, 0);
  EXPECT_EQ(r.GamePlayCounter, 0);
  EXPECT_EQ(r.AdsDelayCounter, 0);
  EXPECT_EQ(r.MissionClaimedCounterArray[4], 0);
}

}  // namespace
}  // namespace jk
