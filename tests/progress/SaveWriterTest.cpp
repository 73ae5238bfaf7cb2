// The save writer that fills a reused buffer against the document-building writer it
// replaced: both must give the same bytes, or files sealed by one would read as Hacked by
// a game that computes the digest the other way.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "progress/SaveGameData.h"
#include "progress/SaveTestSupport.h"

namespace jk {
namespace {

using testing::FirstDifference;
using Json = nlohmann::ordered_json;

// The former writer, kept here as the oracle: the record as an ordered document, dumped
// by the JSON library.
double OldFloatForFile(float value, float fallback) {
  // JSON has no spelling for NaN or infinity, so such a value gives way to the fallback before any
  // digits are made.
  if (!std::isfinite(value)) value = fallback;
  char buffer[32];
  // Called without a precision, to_chars writes the fewest digits that read back as the same
  // float. 0.3f becomes "0.3" and then the double 0.3, which the library prints as 0.3; widened
  // directly it would print as 0.30000001192092896.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0;
  // The range check must come before the cast below, since narrowing a double beyond float's range
  // is undefined. The largest float is spelled 3.4028235e+38, which as a double lies just above
  // that float, so it skips this branch.
  if (ec == std::errc{} && std::from_chars(buffer, end, shortest).ec == std::errc{} &&
      std::fabs(shortest) <= std::numeric_limits<float>::max()) {
    float back = static_cast<float>(shortest);
    // Comparing bits rather than values keeps -0.0 apart from 0.0, which == would call equal.
    if (std::memcmp(&back, &value, sizeof back) == 0) return shortest;
  }
  // Every float fits a double exactly, so this path may print more digits but never another value.
  return static_cast<double>(value);
}

// The ordered document keeps members in the order they are first assigned, so the order of these
// lines is the order in the file. Moving one changes the bytes and with them the digest.
Json OldDocument(const SaveGameData& d) {
  // A default record supplies the fallback for each float member that is not finite.
  const SaveGameData fresh;
  Json j = Json::object();
  j["Version"] = d.Version;
  j["Score"] = d.Score;
  j["HighScore"] = d.HighScore;
  j["GamePlayCounter"] = d.GamePlayCounter;
  j["TutorialComplete"] = d.TutorialComplete;
  j["GameOverScoreList"] = d.GameOverScoreList;
  j["AlphaModifier"] = OldFloatForFile(d.AlphaModifier, fresh.AlphaModifier);
  j["BackgroundMusicEnabled"] = d.BackgroundMusicEnabled;
  j["SoundEffectsEnabled"] = d.SoundEffectsEnabled;
  j["BackgroundMusicVolume"] = OldFloatForFile(d.BackgroundMusicVolume, fresh.BackgroundMusicVolume);
  j["SoundEffectsVolume"] = OldFloatForFile(d.SoundEffectsVolume, fresh.SoundEffectsVolume);
  j["VibrateEnabled"] = d.VibrateEnabled;
  j["TutorialEnabled"] = d.TutorialEnabled;
  j["CrossPromotionUsedPidList"] = d.CrossPromotionUsedPidList;
  j["AgeRangeType"] = d.AgeRangeType;
  j["CCPAComplianceEnabled"] = d.CCPAComplianceEnabled;
  j["UIRateGameEnabled"] = d.UIRateGameEnabled;
  j["UIRateGameNextShowTime"] = d.UIRateGameNextShowTime;
  j["Coin"] = d.Coin;
  j["CurrentEquippedShopItem"] = d.CurrentEquippedShopItem;
  j["OwnShopItemArray"] = d.OwnShopItemArray;
  j["CurrentMissionType"] = d.CurrentMissionType;
  j["MissionCounterArray"] = d.MissionCounterArray;
  j["MissionClaimedCounterArray"] = d.MissionClaimedCounterArray;
  j["AdsEnabled"] = d.AdsEnabled;
  j["AdsDelayCounter"] = d.AdsDelayCounter;
  j["AdsTemporarilyDisabled"] = d.AdsTemporarilyDisabled;
  j["AdsTemporarilyDisabledTimeLeft"] = d.AdsTemporarilyDisabledTimeLeft;
  j["HashOfContents"] = d.HashOfContents;
  return j;
}
std::string OldDump(const Json& j) { return j.dump(4, ' ', false, Json::error_handler_t::replace); }
std::string OldSeal(SaveGameData& d) {
  Json j = OldDocument(d);
  // The old value is left out of what is hashed, so one holding the member's name can't
  // move the cut (a file sealed over it would not read back intact).
  j["HashOfContents"] = "";
  d.HashOfContents = SaveGameFile::DigestOf(OldDump(j));
  // Assigning to a member that already exists keeps its place, so the returned text differs from
  // the hashed one only in this value.
  j["HashOfContents"] = d.HashOfContents;
  return OldDump(j);
}

// Writes the record both ways, text and seal, the new way through one reused buffer.
void ExpectSameBytes(const SaveGameData& record, std::string* buffer, const std::string& what) {
  // The unsealed text is compared first, with whatever digest the record already carries, so a
  // difference in a plain member shows up apart from one in sealing.
  const std::string oldText = OldDump(OldDocument(record));
  SaveGameFile::WriteText(record, buffer);
  EXPECT_EQ(*buffer, oldText) << what << ": " << FirstDifference(*buffer, oldText);
  // Sealing stores the new digest in the record it is given, so each writer gets its own copy and
  // neither sees the other's result.
  SaveGameData oldSealed = record, newSealed = record;
  const std::string oldFile = OldSeal(oldSealed);
  SaveGameFile::Seal(newSealed, buffer);
  EXPECT_EQ(*buffer, oldFile) << what << ": " << FirstDifference(*buffer, oldFile);
  // Equal file texts don't show that Seal also left the digest in the record, so that is checked
  // separately.
  EXPECT_EQ(newSealed.HashOfContents, oldSealed.HashOfContents) << what;
}

// Taking a plain function pointer means the edits must be lambdas without captures, so each case
// depends only on the default record and its own lines.
SaveGameData With(void (*edit)(SaveGameData&)) {
  SaveGameData d;
  d.Version = "1.0.0";
  edit(d);
  return d;
}

TEST(SaveWriterTest, WritesTheBytesTheDocumentWriterWrote) {
  // Being constexpr, this can be read inside the lambdas below without a capture.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    SaveGameData record;
  };
  const Case cases[] = {
      {"new record", With([](SaveGameData&) {})},
      {"played", With([](SaveGameData& d) {
         d.Score = 35, d.HighScore = 1240, d.GamePlayCounter = 17, d.TutorialComplete = true;
         d.GameOverScoreList = {35, 1240, 5, 0, 60};
         d.CrossPromotionUsedPidList = {7};
         d.AlphaModifier = 0.137f, d.BackgroundMusicVolume = 0.75f, d.SoundEffectsVolume = 0.3f;
         d.UIRateGameNextShowTime = 638412345678901234;
         d.Coin = 2481, d.CurrentEquippedShopItem = 4, d.CurrentMissionType = 6;
         for (size_t i = 0; i < d.OwnShopItemArray.size(); ++i) d.OwnShopItemArray[i] = i % 3 == 0;
         for (size_t i = 0; i < d.MissionCounterArray.size(); ++i)
           d.MissionCounterArray[i] = static_cast<int32_t>(i * 7);
         d.AdsEnabled = false, d.AdsTemporarilyDisabled = true;
         d.AdsTemporarilyDisabledTimeLeft = "11/05/2024 09:41:07 AM";
         // A digest is already present here: WriteText has to print it as it stands, while Seal
         // has to replace it.
         d.HashOfContents = "3f2a";
       })},
      {"integer extremes", With([](SaveGameData& d) {
         d.Score = std::numeric_limits<int32_t>::min(), d.HighScore = std::numeric_limits<int32_t>::max();
         d.Coin = -1, d.AdsDelayCounter = -2147483647;
         d.UIRateGameNextShowTime = std::numeric_limits<int64_t>::min();
         d.GameOverScoreList = {std::numeric_limits<int32_t>::min(), 0, -0, std::numeric_limits<int32_t>::max()};
         d.MissionClaimedCounterArray.fill(-9);
       })},
      {"long list", With([](SaveGameData& d) {
         // The values run from -5000 to 31963 and change sign between i = 135 (-5) and i = 136
         // (32), so signs and lengths of one to five digits all occur.
         for (int i = 0; i < 1000; ++i) d.GameOverScoreList.push_back(i * 37 - 5000);
         d.UIRateGameNextShowTime = std::numeric_limits<int64_t>::max();
       })},
      {"float spellings", With([](SaveGameData& d) {
         // A signed zero, the smallest denormal and the largest float; the last one takes the
         // widening path in OldFloatForFile.
         d.AlphaModifier = -0.0f, d.BackgroundMusicVolume = 1e-45f, d.SoundEffectsVolume = 3.4028235e38f;
       })},
      {"more float spellings", With([](SaveGameData& d) {
         // Floats near 123456789 lie eight apart, so the last value is really 123456792.
         d.AlphaModifier = 1e20f, d.BackgroundMusicVolume = 1e-7f, d.SoundEffectsVolume = 123456789.0f;
       })},
      {"floats that cannot be JSON", With([](SaveGameData& d) {
         d.AlphaModifier = std::nanf(""), d.BackgroundMusicVolume = kInf, d.SoundEffectsVolume = -kInf;
       })},
      {"texts with escapes", With([](SaveGameData& d) {
         // Control characters below 0x20 need an escape, but 0x7f and the slash are written as
         // they are.
         d.Version = "1.0 \"beta\" \\ build\n\t\x01\x1f\x7f/";
         d.AdsTemporarilyDisabledTimeLeft = "";
       })},
      {"texts beyond ASCII and broken UTF-8", With([](SaveGameData& d) {
         // Valid characters of two, three and four bytes, which must pass through unchanged.
         d.Version = "0.9.2-\u03b2 \u2603 \xf0\x9f\x9a\x97";
         // Bytes that never occur in UTF-8, a sequence cut short, an overlong form and a
         // surrogate: both writers must put in the same number of replacement characters for each.
         d.AdsTemporarilyDisabledTimeLeft = "\xff\xfe ok \xe2\x82 \xc0\xaf \xed\xa0\x80";
       })},
      {"an old digest that holds the marker", With([](SaveGameData& d) {
         d.HashOfContents = "x\": \"HashOfContents";
       })},
  };
  std::string buffer = "left over from a longer text that must not survive the next write";
  for (const Case& c : cases) ExpectSameBytes(c.record, &buffer, c.what);
  // One character that needs care in an otherwise plain text, so none hides behind another.
  const std::vector<std::string> specials = {"\"", "\\", "\n", "\t", "\b", "\f", "\r", std::string(1, '\0'), "\x01",
                                             "\x1f", "\x7f", "/", "\u00e9", "\xc3", "\x80", "\xf4\x90\x80\x80"};
  for (const std::string& special : specials) {
    SaveGameData d;
    // The special sits between plain characters here and at the very start of the other text, so
    // both positions are tried.
    d.Version = "1." + special + ".0";
    d.AdsTemporarilyDisabledTimeLeft = special + "03/27/2001";
    // The cast makes byte 0xc3 print as 195 even where char is signed and would give -61.
    ExpectSameBytes(d, &buffer, "text with byte " + std::to_string(static_cast<unsigned char>(special[0])));
  }
}

TEST(SaveWriterTest, RandomRecordsWriteTheSameBytesBothWays) {
  // Floats from random bit patterns reach the spellings no hand-picked list does: denormals,
  // long fractions, huge exponents, NaNs with payloads.
  std::mt19937 rng(20261223);
  // Reinterpreting the bits, instead of converting the number, is what lets NaNs and denormals
  // come up.
  auto anyFloat = [&] { return std::bit_cast<float>(static_cast<uint32_t>(rng())); };
  auto anyInt = [&] { return static_cast<int32_t>(rng()); };
  std::string buffer;
  for (int i = 0; i < 500; ++i) {
    SaveGameData d;
    d.Version = std::to_string(rng() % 100) + "." + std::to_string(rng() % 100);
    d.Score = anyInt(), d.HighScore = anyInt(), d.Coin = anyInt();
    d.AlphaModifier = anyFloat(), d.BackgroundMusicVolume = anyFloat();
    // A whole number from 0 to 999 scaled by 2^-40 to 2^39, so this member is always finite. The
    // cast to int comes before the subtraction, which would otherwise wrap around in unsigned
    // arithmetic.
    d.SoundEffectsVolume = std::ldexp(static_cast<float>(rng() % 1000), static_cast<int>(rng() % 80) - 40);
    // The first draw is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    d.UIRateGameNextShowTime = static_cast<int64_t>((static_cast<uint64_t>(rng()) << 32) | rng());
    // Lengths run from 0 to 11, so the empty list is among them.
    d.GameOverScoreList.resize(rng() % 12);
    for (int32_t& s : d.GameOverScoreList) s = anyInt();
    for (size_t k = 0; k < d.OwnShopItemArray.size(); ++k) d.OwnShopItemArray[k] = rng() & 1;
    for (int32_t& m : d.MissionCounterArray) m = anyInt();
    d.TutorialComplete = rng() & 1, d.AdsEnabled = rng() & 1;
    ExpectSameBytes(d, &buffer, "random record " + std::to_string(i));
    if (HasFailure()) break;  // one record's diff is enough to read
  }
}

TEST(SaveWriterTest, ASteadySaveReusesItsBuffer) {
  SaveGameData d;
  d.Version = "1.0.0";
  // Six digits make the warm-up text longer than those of the loop, where the coin has at most
  // three, so the buffer has no reason to grow later.
  d.Coin = 100000;
  std::string buffer;
  SaveGameFile::Seal(d, &buffer);  // the first seal has no digest to write over yet
  SaveGameFile::Seal(d, &buffer);
  // Address and capacity are noted only after the second seal, once the buffer has also held a
  // text whose old digest was replaced.
  const char* memory = buffer.data();
  const size_t capacity = buffer.capacity();
  for (int coin = 1; coin <= 200; ++coin) {  // the same shape of record, one coin more each time
    d.Coin = coin;
    SaveGameFile::Seal(d, &buffer);
  }
  // The same address and capacity after 200 seals show that the buffer was not reallocated.
  EXPECT_EQ(buffer.data(), memory);
  EXPECT_EQ(buffer.capacity(), capacity);
  SaveGameData back;
  // Reading the last text back shows that reuse left no tail of a longer text behind and that the
  // digest matches.
  EXPECT_EQ(SaveGameFile::Read(buffer, &back), SaveGameFile::ReadResult::Loaded);
  EXPECT_EQ(back.Coin, 200);
}

}  // namespace
}  // namespace jk
