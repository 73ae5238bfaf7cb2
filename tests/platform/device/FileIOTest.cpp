// Whole-file access in the data folder, and the URL gate.
#include <gtest/gtest.h>

#include <filesystem>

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
  std::filesystem::path dir;
};

TEST_F(FileIOTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
  std::string path = (dir / "GameData.dat").string();
  ASSERT_TRUE(FileIO::WriteAllText(path, "first version, longer than the second"));
  ASSERT_TRUE(FileIO::WriteAllText(path, "second"));
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "second");
  EXPECT_FALSE(FileIO::Exists(path + ".tmp"));
  ASSERT_TRUE(FileIO::AppendAllText(path, "+more"));
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "second+more");
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldFile) {
  std::string path = (dir / "GameData.dat").string();
  ASSERT_TRUE(FileIO::WriteAllText(path, "kept"));
  // A folder where the temporary file should go makes the write fail, as a full disk would.
  std::filesystem::create_directories(path + ".tmp");
  EXPECT_FALSE(FileIO::WriteAllText(path, "lost"));
  EXPECT_EQ(FileIO::ReadAllText(path).value_or(""), "kept");
  EXPECT_FALSE(FileIO::ReadAllText((dir / "missing").string()).has_value());
  EXPECT_FALSE(FileIO::WriteAllText((dir / "no/such/folder/file").string(), "x"));
}

TEST(ApplicationTest, LinkTextIsPercentEncoded) {
  EXPECT_EQ(PercentEncode("Issue - V1.2.0_~"), "Issue%20-%20V1.2.0_~");
  EXPECT_EQ(PercentEncode("a&cc=x?y#z\n%"), "a%26cc%3Dx%3Fy%23z%0A%25");
  EXPECT_EQ(PercentEncode("\xC3\xA9"), "%C3%A9");  // UTF-8 bytes one by one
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
