// The data files are checked before the game starts: every fault names its file and member.
#include "app/DataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace jk {
namespace {

namespace fs = std::filesystem;

// Tests CheckDataFiles by handing it an assets folder with one planted fault at a time. SetUp
// builds that folder afresh under the temp directory, with the data files copied so that they can
// be rewritten. The fault table edits one file through Read and Write, expects exactly one message
// and puts the file back before the next row. The shipped folder is also checked directly, without
// the copy.
class DataCheckTest : public ::testing::Test {
 protected:
  // A copy of the shipped data beside links to the shipped art and sounds.
  void SetUp() override {
    // The test's own name is part of the path, so the tests in this fixture do not share a folder.
    dir = fs::path(::testing::TempDir()) /
          (std::string("jk-datacheck-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run must go first: copy_file and create_directory_symlink both throw
    // when their target already exists. remove_all deletes the links themselves and does not
    // follow them into the shipped art and sounds.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    for (const char* f : {"vehicle_asset.json", "mission_asset.json", "shop_item_asset.json", "audio_asset.json"})
      fs::copy_file(fs::path(JK_SOURCE_ASSETS) / "data" / f, dir / "data" / f);
    // A relative link target would be resolved from the folder holding the link, not from the
    // working directory, hence the absolute path.
    for (const char* d : {"art", "sounds"}) fs::create_directory_symlink(fs::absolute(fs::path(JK_SOURCE_ASSETS) / d), dir / d);
  }
  nlohmann::json Read(const std::string& f) {
    std::ifstream in(dir / "data" / f);
    return nlohmann::json::parse(in);
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // the checker reads the whole text.
  void Write(const std::string& f, const nlohmann::json& j) { std::ofstream(dir / "data" / f) << j.dump(2); }
  fs::path dir;
};

TEST_F(DataCheckTest, ShippedDataIsClean) {
  auto problems = CheckDataFiles(JK_SOURCE_ASSETS);
  // front() is evaluated just when the expectation fails, and the list is then not empty.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(DataCheckTest, EachFaultNamesFileAndMember) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> edit;
    // Searched for as a part of the message, which is why some rows leave out the leading file
    // name.
    const char* expected;
  };
  // An edit breaks one rule and keeps the rest intact. Car_Pink is a full copy of a valid entry,
  // so its name is the sole fault; 2.5 is a number but not a whole one; 5000000000 is whole but
  // above 2147483647, the largest 32-bit int.
  std::vector<Case> cases = {
      {"vehicle_asset.json", [](auto& j) { j["VehicleDictionary"]["Car_Red"]["BaseSpeed"] = "fast"; },
       "data/vehicle_asset.json: VehicleDictionary.Car_Red.BaseSpeed: expected a number, got \"fast\""},
      {"vehicle_asset.json", [](auto& j) { j["VehicleDictionary"]["Car_Pink"] = j["VehicleDictionary"]["Car_Red"]; },
       "data/vehicle_asset.json: VehicleDictionary.Car_Pink: unknown entry name"},
      {"vehicle_asset.json", [](auto& j) { j["VehicleDictionary"]["Truck_Red"]["VehicleType"] = "Boat"; },
       "data/vehicle_asset.json: VehicleDictionary.Truck_Red.VehicleType: expected one of Text, Coin"},
      {"vehicle_asset.json", [](auto& j) { j["VehicleDictionary"]["Car_Blue"]["Sprite"] = "art/world/none.svg"; },
       "data/vehicle_asset.json: VehicleDictionary.Car_Blue.Sprite: no such file"},
      {"vehicle_asset.json", [](auto& j) { j["VehicleDictionary"]["Car_Blue"]["Sprite"] = "../../etc/passwd"; },
       "Car_Blue.Sprite: must be a path inside the assets folder"},
      {"mission_asset.json", [](auto& j) { j["MissionDictionary"]["Mission2"]["MaxCounter"] = 2.5; },
       "data/mission_asset.json: MissionDictionary.Mission2.MaxCounter: expected a whole number"},
      {"mission_asset.json", [](auto& j) { j["MissionDictionary"]["Mission3"].erase("Content"); },
       "data/mission_asset.json: MissionDictionary.Mission3.Content: missing"},
      {"shop_item_asset.json", [](auto& j) { j["ShopItemDictionary"]["ShopItem2"]["Color1"] = "#FF00"; },
       "data/shop_item_asset.json: ShopItemDictionary.ShopItem2.Color1: expected eight hex digits"},
      {"shop_item_asset.json", [](auto& j) { j["ShopItemDictionary"]["ShopItem2"]["Price"] = -5; },
       "ShopItemDictionary.ShopItem2.Price: must be at least 0"},
      {"mission_asset.json", [](auto& j) { j["MissionDictionary"]["Mission4"]["RewardAmount"] = 5000000000; },
       "data/mission_asset.json: MissionDictionary.Mission4.RewardAmount: must be at most 2147483647, got 5000000000"},
      {"audio_asset.json", [](auto& j) { j["SoundEffectDictionary"]["ButtonClick"]["PitchRange"] = {1.0}; },
       "data/audio_asset.json: SoundEffectDictionary.ButtonClick.PitchRange: expected 2 numbers"},
      {"audio_asset.json", [](auto& j) { j.erase("BackgroundMusicDictionary"); },
       "data/audio_asset.json: BackgroundMusicDictionary: expected an object of entries"},
  };
  for (const Case& c : cases) {
    nlohmann::json original = Read(c.file);
    // The edit works on a second copy, which leaves the original to be written back after the
    // check.
    nlohmann::json edited = original;
    c.edit(edited);
    Write(c.file, edited);
    auto problems = CheckDataFiles(dir.string());
    // One fault must give one message, with no follow-up complaints about the same member. A fatal
    // check is needed because problems[0] is read next; it also ends the test before later rows
    // can run on a file that was not restored.
    ASSERT_EQ(problems.size(), 1u) << c.expected;
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    Write(c.file, original);
  }
  // This comes last because the file is not put back. The text cannot be parsed at all, so the
  // message has no member to name and is compared whole.
  std::ofstream(dir / "data" / "mission_asset.json") << "{ not json";
  auto problems = CheckDataFiles(dir.string());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "data/mission_asset.json: not a JSON object");
}

}  // namespace
}  // namespace jk
