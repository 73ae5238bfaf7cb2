// Feeds arbitrary bytes to the save file reader. Whatever it accepts must come back
// unchanged through the game's own save and load, and must never hand the rest of the
// game an index outside its arrays.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/SaveGameData.h"

using jk::SaveGameData;
namespace File = jk::SaveGameFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SaveGameData untouched;
  untouched.Coin = -12345;  // a value no file read would leave by accident
  SaveGameData record = untouched;
  File::ReadResult result = File::Read(text, &record);
  if (result == File::ReadResult::Unparsable) {
    if (!(record == untouched)) std::abort();  // a rejected file must not change the live record
    return 0;
  }
  if (record.AgeRangeType < 0 || record.AgeRangeType >= SaveGameData::kAgeRangeCount) std::abort();
  if (record.CurrentMissionType < 0 || record.CurrentMissionType >= SaveGameData::kMissionCount) std::abort();
  if (record.CurrentEquippedShopItem < 0 || record.CurrentEquippedShopItem >= SaveGameData::kShopItemCount)
    std::abort();

  SaveGameData saved = record;
  std::string sealed = File::Seal(saved);
  SaveGameData reloaded;
  if (File::Read(sealed, &reloaded) != File::ReadResult::Loaded) std::abort();
  if (!(reloaded == saved)) std::abort();
  if (File::Text(reloaded) != sealed) std::abort();
  return 0;
}
