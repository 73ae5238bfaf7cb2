// Whole-file access in the data folder, and the URL gate.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/crypto/UrlEscape.h"
#include "platform/device/Application.h"

namespace jk {
namespace {

class FileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs tests in parallel processes: each gets a folder of its own.
    dir = std::filesystem::path(::testing::TempDir()) /
          (std::string("jk-fileio-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  // Everything in the folder but the named files.
  std::vector<std::string> Others(std::initializer_list<std::string> expected) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
  }
  static std::string Contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir;
};

TEST_F(FileIOTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
  std::string path = (dir / "GameData.dat").string();
  ASSERT_TRUE(FileIO::WriteAllText(path, "first version, longer than the second"));
  ASSERT_TRUE(FileIO::WriteAllText(path, "second"));
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "second");
  EXPECT_EQ(Others({"GameData.dat"}), std::vector<std::string>{}) << "no temporary left";
  ASSERT_TRUE(FileIO::AppendAllText(path, "+more"));
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "second+more");
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldFile) {
  std::string path = (dir / "GameData.dat").string();
  ASSERT_TRUE(FileIO::WriteAllText(path, "kept"));
  // A file where the folder should be makes the write fail, even for root, as a full disk would.
  std::filesystem::rename(dir, dir.string() + ".aside");
  std::ofstream(dir) << "in the way";
  EXPECT_FALSE(FileIO::WriteAllText(path, "lost"));
  std::filesystem::remove(dir);
  std::filesystem::rename(dir.string() + ".aside", dir);
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "kept");
  EXPECT_FALSE(FileIO::ReadAllText((dir / "missing").string()).has_value());
  EXPECT_FALSE(FileIO::WriteAllText((dir / "no/such/folder/file").string(), "x"));
}

TEST(ApplicationTest, LinkTextIsPercentEncoded) {
  EXPECT_EQ(PercentEncode("Issue - V1.2.0_~"), "Issue%20-%20V1.2.0_~");
  EXPECT_EQ(PercentEncode("a&cc=x?y#z\n%"), "a%26cc%3Dx%3Fy%23z%0A%25");
  EXPECT_EQ(PercentEncode("\xC3\xA9"), "%C3%A9");  // UTF-8 bytes one by one
}

// Whoever can write the data folder can plant links in it; a write must never land on
// what they point at.
TEST_F(FileIOTest, WritesAndAppendsNeverFollowAPlantedLink) {
  const std::filesystem::path victim = dir.string() + "-victim";
  std::ofstream(victim) << "not the game's";
  const std::string path = (dir / "GameData.dat").string();
  std::filesystem::create_symlink(victim, path + ".tmp");
  std::filesystem::create_symlink(victim, dir / "analytics.jsonl");
  std::filesystem::create_symlink(dir / "nowhere", dir / "Debug.dat");  // dangling: would be created

  EXPECT_TRUE(FileIO::WriteAllText(path, "saved"));
  EXPECT_FALSE(FileIO::AppendAllText((dir / "analytics.jsonl").string(), "line\n"));
  EXPECT_FALSE(FileIO::WriteInPlace((dir / "analytics.jsonl").string(), "lines\n"));
  EXPECT_FALSE(FileIO::AppendAllText((dir / "Debug.dat").string(), "line\n"));
  EXPECT_FALSE(FileIO::WriteInPlace((dir / "Debug.dat").string(), "lines\n"));
  EXPECT_EQ(Contents(victim), "not the game's");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the save is a file of its own";
  EXPECT_EQ(Contents(path), "saved");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(FileIO::WriteAllText(path, "again"));
    EXPECT_EQ(Others({"GameData.dat", "GameData.dat.tmp", "analytics.jsonl", "Debug.dat"}), std::vector<std::string>{});
  }
  std::filesystem::remove(victim);
}

// A device, a FIFO or a huge file in a data file's place must neither block nor flood a read.
TEST_F(FileIOTest, ReadsTakeOnlyRegularFilesWithinTheirLimit) {
  using Status = FileIO::ReadStatus;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_directories(dir / "folder");
  std::ofstream(dir / "ten") << "0123456789";
  std::filesystem::create_symlink(dir / "ten", dir / "link-to-ten");
  struct Case { const char* name; size_t max; Status want; const char* text; };
  const Case cases[] = {{"fifo", 100, Status::Unreadable, ""},    {"zero", 100, Status::Unreadable, ""},
                        {"folder", 100, Status::Unreadable, ""},  {"missing", 100, Status::Missing, ""},
                        {"ten", 9, Status::Unreadable, ""},       {"ten", 10, Status::Ok, "0123456789"},
                        {"link-to-ten", 10, Status::Ok, "0123456789"}};
  for (const Case& c : cases) {
    std::string text, error;
    EXPECT_EQ(FileIO::ReadFile((dir / c.name).string(), c.max, &text, &error), c.want) << c.name << " " << c.max;
    if (c.want == Status::Ok) EXPECT_EQ(text, c.text) << c.name;
    else EXPECT_FALSE(error.empty()) << c.name;
  }
  EXPECT_FALSE(FileIO::ReadAllText((dir / "fifo").string()).has_value());
  EXPECT_FALSE(FileIO::ReadAllText((dir / "zero").string()).has_value());
}

TEST_F(FileIOTest, TemporariesOfAKilledWriteGoWhenTheFolderIsTakenAgain) {
  const std::filesystem::path victim = dir.string() + "-victim";
  std::ofstream(victim) << "not the game's";
  for (const char* name : {"GameData.dat.tmp-4242-00000000deadbeef", "analytics.jsonl.tmp-7-0123456789abcdef",
                           "notes.tmp-1-mine", "GameData.dat.unreadable"})
    std::ofstream(dir / name) << "x";
  std::filesystem::create_symlink(victim, dir / "GameData.dat.tmp-1-ffffffffffffffff");
  Application::Init(dir.string());
  std::vector<std::string> left = Others({});
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"GameData.dat.unreadable", "notes.tmp-1-mine"}));
  EXPECT_EQ(Contents(victim), "not the game's");
  std::filesystem::remove(victim);
}

// Two copies of the game on one data folder would save over each other.
TEST_F(FileIOTest, OnlyOneCopyAtATimeHoldsTheDataFolder) {
  Application::Init(dir.string());
  EXPECT_TRUE(Application::OwnsDataFolder());
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Application::Init(dir.string());  // a second copy, started while the first runs
    ::_exit(Application::OwnsDataFolder() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy was let in";

  // Once the first copy is gone (here: taken over by a lock of the test's own), the next copy
  // finds the folder held, and then free again.
  Application::Init((dir / "elsewhere").string());
  int other = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  Application::Init(dir.string());
  EXPECT_FALSE(Application::OwnsDataFolder());
  ::close(other);
  Application::Init(dir.string());
  EXPECT_TRUE(Application::OwnsDataFolder());
}

TEST(ApplicationTest, OnlyWebAndMailLinksOpen) {
  struct Case { const char* url; bool opens; };
  for (Case c : {Case{"https://vestrel.example/privacy", true}, Case{"mailto:support@vestrel.example", true},
                 Case{"http://vestrel.example", true}, Case{"file:///etc/passwd", false},
                 Case{"javascript:alert(1)", false}, Case{"https://x.example/\n--flag", false}, Case{"", false}}) {
    EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
  }
}

}  // namespace
}  // namespace jk
