#pragma once
// The one record of all progress and settings, and its file form. Fields are public and
// changed in place by the rest of the game, which then asks SaveGameController to save.
// The declaration order is the member order of GameData.dat; HashOfContents must stay last
// because its digest covers exactly the text in front of it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jk {

struct SaveGameData {
  static constexpr int kShopItemCount = 50;  // UIShop::ShopItemType has 50 members
  static constexpr int kMissionCount = 50;   // MissionController::MissionType has 50 members
  static constexpr int kAgeRangeCount = 4;   // UIPrivacyController::AgeRangeType
  static constexpr const char* kDefaultAdsTime = "03/27/2001 04:13:10 PM";

  std::string Version;
  int32_t Score = 0;
  int32_t HighScore = 0;
  int32_t GamePlayCounter = 0;
  bool TutorialComplete = false;
  std::vector<int32_t> GameOverScoreList;
  float AlphaModifier = 0.0f;
  bool BackgroundMusicEnabled = true;
  bool SoundEffectsEnabled = true;
  float BackgroundMusicVolume = 1.0f;
  float SoundEffectsVolume = 1.0f;
  bool VibrateEnabled = true;
  bool TutorialEnabled = true;
  std::vector<int32_t> CrossPromotionUsedPidList;
  int32_t AgeRangeType = 0;  // UIPrivacyController::AgeRangeType as its number
  bool CCPAComplianceEnabled = false;
  bool UIRateGameEnabled = true;
  int64_t UIRateGameNextShowTime = 0;  // 100 ns ticks since 0001-01-01
  int32_t Coin = 0;
  int32_t CurrentEquippedShopItem = 0;  // UIShop::ShopItemType as its number
  std::array<bool, kShopItemCount> OwnShopItemArray = NewOwnShopItemArray();
  int32_t CurrentMissionType = 0;  // MissionController::MissionType as its number
  std::array<int32_t, kMissionCount> MissionCounterArray{};
  std::array<int32_t, kMissionCount> MissionClaimedCounterArray{};
  bool AdsEnabled = true;
  int32_t AdsDelayCounter = 1;
  bool AdsTemporarilyDisabled = false;
  std::string AdsTemporarilyDisabledTimeLeft = kDefaultAdsTime;  // "MM/dd/yyyy hh:mm:ss tt"
  std::string HashOfContents;

  // Back to a fresh game, keeping the version, the rate-game and ads purchase state and the
  // digest. Does not save; the caller saves right after.
  void ResetGame();
  // Called at every round start; the record has nothing to reset there.
  void NewGameReset() {}

  bool operator==(const SaveGameData&) const = default;

  static std::array<bool, kShopItemCount> NewOwnShopItemArray() {
    std::array<bool, kShopItemCount> owned{};
    owned[0] = true;  // the starting skin is always owned
    return owned;
  }
};

// The text form of the record. Free of the engine so the fuzzer and the benchmark can use it.
namespace SaveGameFile {

constexpr std::string_view kFileName = "GameData.dat";
constexpr std::string_view kDigestMarker = "HashOfContents";
// A real save is about 3 KB and two levels deep; anything far past that is not one of ours,
// and is refused before it can cost the start its memory.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxNesting = 32;

// Pretty-printed JSON exactly as GameData.dat holds it, with the record's current digest.
std::string Text(const SaveGameData& data);
// The same text written over *out. Its memory is reused, so a caller that keeps one buffer
// saves without going to the heap once the buffer has held a record.
void WriteText(const SaveGameData& data, std::string* out);
// The part of a file text that the digest covers: through the last "HashOfContents".
std::string_view DigestedText(std::string_view fileText);
// SHA-256 of DigestedText as 64 lower-case hex digits.
std::string DigestOf(std::string_view fileText);
// Stores a fresh digest in the record and returns the text to write.
std::string Seal(SaveGameData& data);
// The same, written over *out as WriteText does.
void Seal(SaveGameData& data, std::string* out);

enum class ReadResult { Loaded, Hacked, Unparsable };
// Fills *out only when the text is a record. Missing members keep the new-record value,
// unknown members are ignored, the fixed arrays are padded or cut to their size, and a
// negative coin balance, play or ads counter or claim mark reads as 0. Texts past the size or nesting limits are
// unparsable.
ReadResult Read(std::string_view fileText, SaveGameData* out);

}  // namespace SaveGameFile
}  // namespace jk
