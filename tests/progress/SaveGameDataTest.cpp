// The record, its file text and the reading rules, without the engine.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "platform/crypto/Sha256.h"
#include "progress/SaveGameData.h"
#include "progress/SaveTestSupport.h"

namespace jk {
namespace {

using testing::FirstDifference;
using testing::Members;
using testing::Resealed;
using testing::SaveFixture;
using Result = SaveGameFile::ReadResult;
using Json = nlohmann::ordered_json;

using SaveGameFile::Name;

// The record the played-in fixture holds, written out by hand.
SaveGameData PlayedRecord() {
  // Starting from a new record, the fields not set below keep their defaults, and the reading
  // tests expect the same of them.
  SaveGameData d;
  d.Version = "0.9.2-\u03b2";
  d.Score = 35;
  d.HighScore = 120;
  d.GamePlayCounter = 17;
  d.TutorialComplete = true;
  d.GameOverScoreList = {35, 120, 5, 0, 60};
  d.AlphaModifier = 0.1f;
  d.BackgroundMusicEnabled = false;
  d.BackgroundMusicVolume = 0.75f;
  d.SoundEffectsVolume = 0.3f;
  d.VibrateEnabled = false;
  d.CrossPromotionUsedPidList = {7, 12};
  d.AgeRangeType = 3;
  d.CCPAComplianceEnabled = true;
  d.UIRateGameEnabled = false;
  // This value is above 2 to the 53rd and is not a multiple of 128, the step between doubles of
  // that size, so a reader that went through a double would change it.
  d.UIRateGameNextShowTime = 638412345678901234;
  d.Coin = 2481;
  d.CurrentEquippedShopItem = 4;
  d.CurrentMissionType = 6;
  d.OwnShopItemArray[2] = d.OwnShopItemArray[4] = true;
  // Seven counters but six claims: entry 6 belongs to the current mission, which has counted 7 and
  // is not claimed yet.
  int counters[] = {3, 10, 1, 25, 2, 40, 7};
  for (int i = 0; i < 7; ++i) d.MissionCounterArray[i] = counters[i];
  for (int i = 0; i < 6; ++i) d.MissionClaimedCounterArray[i] = 1;
  d.AdsEnabled = false;
  d.AdsDelayCounter = 0;
  d.AdsTemporarilyDisabled = true;
  d.AdsTemporarilyDisabledTimeLeft = "11/05/2024 09:41:07 AM";
  d.HashOfContents = "";  // each test takes the digest from the text it read
  return d;
}

// Pins the exact file format: member order, indentation, number spelling, the digest and the
// absence of a line break after the closing brace.
TEST(SaveGameFileTest, NewRecordFileMatchesGoldenBytes) {
  // The golden file was written by an independent generator (Python's json and hashlib).
  const std::string golden = SaveFixture("NewRecord.dat");
  SaveGameData d;
  d.Version = "1.0.0";
  std::string text = SaveGameFile::Seal(d);
  EXPECT_EQ(text, golden) << FirstDifference(text, golden);
  // Seal returns the text and also stores the new digest in the record passed to it.
  EXPECT_EQ(d.HashOfContents, Members(golden)["HashOfContents"].get<std::string>());
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(Members(golden).size(), 29u);
}

TEST(SaveGameFileTest, PlayedRecordReadsBackWholeAndWritesTheSameBytes) {
  const std::string file = SaveFixture("PlayedRecord.dat");
  SaveGameData got;
  ASSERT_EQ(SaveGameFile::Read(file, &got), Result::Loaded);
  SaveGameData want = PlayedRecord();
  want.HashOfContents = got.HashOfContents;
  EXPECT_EQ(got, want) << FirstDifference(SaveGameFile::Text(got), SaveGameFile::Text(want));
  // Non-integral floats and non-ASCII text keep their spelling through a load and a save.
  EXPECT_EQ(SaveGameFile::Text(got), file) << FirstDifference(SaveGameFile::Text(got), file);
  // Seal writes to its argument, so it gets a copy. Equal bytes mean that the digest computed
  // afresh is the one already in the file.
  SaveGameData resealed = got;
  EXPECT_EQ(SaveGameFile::Seal(resealed), file);
}

// The digest covers the text up to and including the last occurrence of the member name, without
// the quote that follows it.
TEST(SaveGameFileTest, DigestCoversTextThroughTheLastMarker) {
  // Published SHA-256 values come first, so a failure further down points at the choice of covered
  // text and not at the hash.
  EXPECT_EQ(Sha256::HexLower("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::HexLower(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  struct Case { std::string_view text, covered; };
  // With two markers the last one counts. Text without a marker is covered whole, and so is text
  // whose only marker stands at position 0.
  for (Case c : {Case{"{\"HashOfContents\": \"x\"}", "{\"HashOfContents"},
                 Case{"a HashOfContents b HashOfContents c", "a HashOfContents b HashOfContents"},
                 Case{"no marker at all", "no marker at all"},
                 Case{"HashOfContents at the very start", "HashOfContents at the very start"},
                 Case{"", ""}}) {
    EXPECT_EQ(SaveGameFile::DigestedText(c.text), c.covered) << c.text;
    EXPECT_EQ(SaveGameFile::DigestOf(c.text), Sha256::HexLower(c.covered)) << c.text;
  }
}

// Edits of the golden new-record file: anything before the member name is covered by
// the digest, anything after its closing quote is not.
TEST(SaveGameFileTest, TamperingIsFoundExactlyWhereTheDigestReaches) {
  const std::string golden = SaveFixture("NewRecord.dat");
  const std::string digest = Members(golden)["HashOfContents"].get<std::string>();
  // Replaces the first match only. When nothing matches, the test fails and the text comes back
  // unchanged, because calling replace with npos would throw.
  auto replaced = [&](std::string from, std::string to) {
    std::string t = golden;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The same digest value in other letters must be refused, since the comparison is by character.
  // The cast matters because toupper is undefined for negative char values.
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The comma before the member goes too. Otherwise the text would not be valid JSON and would
  // read as Unparsable instead of Hacked.
  std::string withoutDigest = replaced(",\n    \"HashOfContents\": \"" + digest + "\"", "");
  struct Case { const char* what; std::string text; Result want; };
  // Edits before the end of the member name change the covered text, and edits of the digest break
  // the comparison itself. Whitespace after the name's closing quote touches neither, so those
  // files still load.
  const Case cases[] = {
      {"untouched", golden, Result::Loaded},
      {"a value", replaced("\"Coin\": 0", "\"Coin\": 9"), Result::Hacked},
      {"a space", replaced("\"Coin\": 0", "\"Coin\":0"), Result::Hacked},
      {"a line break", replaced("\"Coin\": 0,\n", "\"Coin\": 0,\r\n"), Result::Hacked},
      {"the digest's first character", replaced(digest, (digest[0] == 'a' ? "b" : "a") + digest.substr(1)),
       Result::Hacked},
      {"the digest in upper case", replaced(digest, upper), Result::Hacked},
      {"the member name's closing quote and colon", replaced("\"HashOfContents\": ", "\"HashOfContents\" : "),
       Result::Loaded},
      {"a line break after the closing brace", golden + "\n", Result::Loaded},
      {"spaces after the digest's closing quote", replaced(digest + "\"\n}", digest + "\"   \n}"), Result::Loaded},
      {"no digest member", withoutDigest, Result::Hacked},
  };
  for (const Case& c : cases) {
    SaveGameData got;
    Result r = SaveGameFile::Read(c.text, &got);
    EXPECT_STREQ(Name(r), Name(c.want)) << c.what;
  }
  // A file without the member leaves the digest empty in the record, and the missing digest counts
  // as a mismatch, not as permission to skip the check.
  SaveGameData got;
  ASSERT_EQ(SaveGameFile::Read(withoutDigest, &got), Result::Hacked);
  EXPECT_EQ(got.HashOfContents, "");
  ASSERT_EQ(SaveGameFile::Read(replaced("\"Coin\": 0", "\"Coin\": 9"), &got), Result::Hacked);
  EXPECT_EQ(got.Coin, 9) << "a tampered file is still used";
}

// Members that are missing, extra, too short or too long, out of range or of the wrong
// kind, each applied to the played-in record and sealed again so only the rule decides.
TEST(SaveGameFileTest, ReadingRulesForMembersTheWriterWouldNotProduce) {
  const Json played = Members(SaveFixture("PlayedRecord.dat"));
  using Edit = std::function<void(Json&)>;
  using Check = std::function<void(const SaveGameData&, SaveGameData&)>;  // got, expected (edit it)
  // An Unparsable case has no expect function, as there is no record to compare. The others change
  // the expected record only where the rule makes it differ from the played one.
  struct Case { const char* what; Edit edit; Result want; Check expect; };
  // The returned functions hold the value by copy, because they run in the loop below, long after
  // set has returned.
  auto set = [](const char* name, Json value) { return [=](Json& j) { j[name] = value; }; };
  auto drop = [](const char* name) { return [=](Json& j) { j.erase(name); }; };
  // Missing members take the new record's value, unknown ones are ignored, and arrays are filled
  // up with defaults or cut to their fixed length. A negative count or a number outside its
  // enumeration becomes 0. A value of the wrong kind, or one too large for its type, rejects the
  // whole file.
  const Case cases[] = {
      {"missing Coin", drop("Coin"), Result::Loaded, [](auto&, SaveGameData& e) { e.Coin = 0; }},
      {"missing volume", drop("BackgroundMusicVolume"), Result::Loaded,
       [](auto&, SaveGameData& e) { e.BackgroundMusicVolume = 1.0f; }},
      {"missing shop array", drop("OwnShopItemArray"), Result::Loaded,
       [](auto&, SaveGameData& e) { e.OwnShopItemArray = SaveGameData::NewOwnShopItemArray(); }},
      {"missing time text", drop("AdsTemporarilyDisabledTimeLeft"), Result::Loaded,
       [](auto&, SaveGameData& e) { e.AdsTemporarilyDisabledTimeLeft = SaveGameData::kDefaultAdsTime; }},
      {"unknown member", set("FutureFeature", {1, 2}), Result::Loaded, [](auto&, SaveGameData&) {}},
      {"short shop array", set("OwnShopItemArray", {false, true, true}), Result::Loaded,
       [](auto&, SaveGameData& e) {
         // The three entries given replace the first three, and the rest come from a new record
         // and not from the played one.
         e.OwnShopItemArray = SaveGameData::NewOwnShopItemArray();
         e.OwnShopItemArray[0] = false;
         e.OwnShopItemArray[1] = e.OwnShopItemArray[2] = true;
       }},
      {"empty shop array", set("OwnShopItemArray", Json::array()), Result::Loaded,
       [](auto&, SaveGameData& e) { e.OwnShopItemArray = SaveGameData::NewOwnShopItemArray(); }},
      {"long counter array", set("MissionCounterArray", std::vector<int>(60, 8)), Result::Loaded,
       [](auto&, SaveGameData& e) { e.MissionCounterArray.fill(8); }},
      {"short counter array", set("MissionClaimedCounterArray", {1}), Result::Loaded,
       [](auto&, SaveGameData& e) {
         // The played record has six claims, so the expected array is cleared first: a file array
         // of one entry gives a 1 followed by zeros.
         e.MissionClaimedCounterArray = {};
         e.MissionClaimedCounterArray[0] = 1;
       }},
      {"int32 at its top", set("Score", 2147483647), Result::Loaded, [](auto&, SaveGameData& e) { e.Score = 2147483647; }},
      {"int32 at its bottom", set("Score", -2147483648LL), Result::Loaded,
       [](auto&, SaveGameData& e) { e.Score = std::numeric_limits<int32_t>::min(); }},
      // Counts that play never takes below zero; one further step down would leave the range.
      {"negative coins", set("Coin", -2147483648LL), Result::Loaded, [](auto&, SaveGameData& e) { e.Coin = 0; }},
      {"negative menu visits", set("GamePlayCounter", -1), Result::Loaded,
       [](auto&, SaveGameData& e) { e.GamePlayCounter = 0; }},
      {"int64 at its top", set("UIRateGameNextShowTime", std::numeric_limits<int64_t>::max()), Result::Loaded,
       [](auto&, SaveGameData& e) { e.UIRateGameNextShowTime = std::numeric_limits<int64_t>::max(); }},
      {"largest float", set("AlphaModifier", 3.4028235e38), Result::Loaded,
       [](auto&, SaveGameData& e) { e.AlphaModifier = std::numeric_limits<float>::max(); }},
      {"integer for a float", set("SoundEffectsVolume", 0), Result::Loaded,
       [](auto&, SaveGameData& e) { e.SoundEffectsVolume = 0.0f; }},
      // Numbers that name no member of their enumeration would index past the arrays.
      {"mission past the last", set("CurrentMissionType", 50), Result::Loaded,
       [](auto&, SaveGameData& e) { e.CurrentMissionType = 0; }},
      {"negative age range", set("AgeRangeType", -1), Result::Loaded, [](auto&, SaveGameData& e) { e.AgeRangeType = 0; }},
      {"unknown skin", set("CurrentEquippedShopItem", 99), Result::Loaded,
       [](auto&, SaveGameData& e) { e.CurrentEquippedShopItem = 0; }},
      {"int32 one past the top", set("Score", 2147483648LL), Result::Unparsable, nullptr},
      {"int32 one below the bottom", set("Coin", -2147483649LL), Result::Unparsable, nullptr},
      {"int64 one past the top", set("UIRateGameNextShowTime", 9223372036854775808ULL), Result::Unparsable, nullptr},
      {"float past the largest", set("AlphaModifier", 1e39), Result::Unparsable, nullptr},
      {"fraction for an integer", set("HighScore", 1.5), Result::Unparsable, nullptr},
      {"text for an integer", set("Score", "35"), Result::Unparsable, nullptr},
      {"number for a boolean", set("TutorialComplete", 1), Result::Unparsable, nullptr},
      {"null for a text", set("Version", nullptr), Result::Unparsable, nullptr},
      {"object for a list", set("GameOverScoreList", Json::object()), Result::Unparsable, nullptr},
      {"out-of-range array entry", set("MissionCounterArray", {1, 2, 4294967296LL}), Result::Unparsable, nullptr},
      {"text in a list", set("CrossPromotionUsedPidList", {1, "2"}), Result::Unparsable, nullptr},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so edits do not add up from one case to the next.
    Json j = played;
    c.edit(j);
    SaveGameData got;
    Result r = SaveGameFile::Read(Resealed(j), &got);
    ASSERT_STREQ(Name(r), Name(c.want)) << c.what;
    if (!c.expect) continue;
    SaveGameData want = PlayedRecord();
    // The edit changed the covered text and with it the digest, so the expected record takes the
    // one just read. The comparison is then about the other members.
    want.HashOfContents = got.HashOfContents;
    c.expect(got, want);
    EXPECT_EQ(got, want) << c.what << ": " << FirstDifference(SaveGameFile::Text(got), SaveGameFile::Text(want));
  }
}

TEST(SaveGameFileTest, TextsThatAreNoRecordAreUnparsable) {
  const std::string golden = SaveFixture("NewRecord.dat");
  // These include the golden file without its final brace, a string whose length is given because
  // it holds a zero byte, a two-byte UTF-8 lead followed by a plain character, and a number too
  // large for a double.
  const std::string texts[] = {"", " ", "null", "[]", "42", "\"text\"", "{", golden.substr(0, golden.size() / 2),
                               golden.substr(0, golden.size() - 1), std::string("\0\xff\xfe{}", 5),
                               "{\"Version\": \"\xc3\x28\"}", "{\"Score\": 1e400}"};
  for (const std::string& t : texts) {
    SaveGameData got;
    // Coin is 0 in a new record, so 77 reveals a reader that resets or partly fills the record
    // before it gives up.
    got.Coin = 77;
    EXPECT_EQ(SaveGameFile::Read(t, &got), Result::Unparsable) << t.substr(0, 40);
    EXPECT_EQ(got.Coin, 77) << "an unparsable text must not touch the record";
  }
}

// Every float the record can hold reads back as the same bits, and a value that JSON
// cannot spell does not make the file unreadable.
TEST(SaveGameFileTest, FloatsReadBackToTheSameSinglePrecisionValue) {
  // One call tests three numbers: the value, its negative and its neighbour towards zero. Bits are
  // compared because == would accept -0.0 for 0.0.
  auto roundTrips = [](float value) {
    SaveGameData d;
    d.AlphaModifier = value;
    d.BackgroundMusicVolume = -value;
    d.SoundEffectsVolume = std::nextafter(value, 0.0f);
    SaveGameData got;
    std::string text = SaveGameFile::Seal(d);
    if (SaveGameFile::Read(text, &got) != Result::Loaded) return ::testing::AssertionFailure() << "not loaded";
    for (auto [a, b] : {std::pair{got.AlphaModifier, d.AlphaModifier}, {got.BackgroundMusicVolume, d.BackgroundMusicVolume},
                        {got.SoundEffectsVolume, d.SoundEffectsVolume}})
      if (std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b))
        return ::testing::AssertionFailure() << std::hexfloat << "wrote " << b << " read " << a;
    return ::testing::AssertionSuccess();
  };
  using L = std::numeric_limits<float>;
  // The edge values include both zeros, subnormals and the two extremes. 16777217 does not fit in
  // a float and is already rounded to 16777216 here.
  for (float f : {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 0.75f, 1.0f, 16777217.0f, 1e-38f, L::min(), L::denorm_min(),
                  L::max(), L::lowest(), L::epsilon(), 123456.789f})
    EXPECT_TRUE(roundTrips(f)) << f;
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(7);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 5; ++i) {
    // Random bit patterns reach every sign and exponent, which random values from a numeric range
    // would hardly do. The cast keeps 32 bits even where the generator's result type is wider.
    float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    // Patterns with all exponent bits set are infinities or NaN, which are checked separately
    // below.
    if (!std::isfinite(f)) continue;
    bool ok = roundTrips(f);
    EXPECT_TRUE(ok) << std::hexfloat << f;
    failures += !ok;
  }
  // Short spellings where the value allows them.
  SaveGameData d;
  d.AlphaModifier = 0.1f;
  // The shortest decimal that gives back the same float is expected, and not 0.10000000149011612,
  // the spelling of the same value as a double.
  EXPECT_NE(SaveGameFile::Text(d).find("\"AlphaModifier\": 0.1,\n"), std::string::npos);

  // JSON has no spelling for these. The file must still load, with the alpha read as 0 and both
  // volumes as 1, the same value a missing volume gets.
  for (float bad : {L::quiet_NaN(), L::infinity(), -L::infinity()}) {
    SaveGameData n;
    n.AlphaModifier = n.BackgroundMusicVolume = n.SoundEffectsVolume = bad;
    SaveGameData got;
    ASSERT_EQ(SaveGameFile::Read(SaveGameFile::Seal(n), &got), Result::Loaded) << bad;
    EXPECT_EQ(got.AlphaModifier, 0.0f);
    EXPECT_EQ(got.BackgroundMusicVolume, 1.0f);
    EXPECT_EQ(got.SoundEffectsVolume, 1.0f);
  }
}

// Each byte that is not valid UTF-8 is written as the replacement character U+FFFD, so two bad
// bytes come back as two of them and the readable part is kept.
TEST(SaveGameFileTest, BrokenUtf8InATextStillSavesAReadableFile) {
  SaveGameData d;
  d.AdsTemporarilyDisabledTimeLeft = "03/27/2001 \xff\xfe";
  SaveGameData got;
  ASSERT_EQ(SaveGameFile::Read(SaveGameFile::Seal(d), &got), Result::Loaded);
  EXPECT_EQ(got.AdsTemporarilyDisabledTimeLeft, "03/27/2001 \xef\xbf\xbd\xef\xbf\xbd");
}

// A record read from a hand-edited file can carry any old digest text; sealing it must
// still give a file that reads back intact, wherever that text puts the member's name.
TEST(SaveGameFileTest, SealedFileIsIntactWhateverTheOldDigestHeld) {
  // Because the digest reaches to the last marker, an old value that contains the member name
  // could move that point into the value itself. The digest would then cover text that sealing is
  // about to replace, and the file would fail its own check.
  for (std::string old : {"", "HashOfContents", "x\"HashOfContents\": \"y", "HashOfContentsHashOfContents"}) {
    SaveGameData d;
    d.Coin = 7;
    d.HashOfContents = old;
    std::string file = SaveGameFile::Seal(d);
    SaveGameData got;
    EXPECT_EQ(SaveGameFile::Read(file, &got), Result::Loaded) << old;
    EXPECT_EQ(got.Coin, 7) << old;
    // The record passed to Seal ends up with the same digest as the file, so memory and disk agree
    // after a save.
    EXPECT_EQ(got.HashOfContents, d.HashOfContents) << old;
  }
}

TEST(SaveGameDataTest, ResetGameClearsProgressAndKeepsPurchaseAndRateState) {
  SaveGameData d = PlayedRecord();
  d.AgeRangeType = 2;
  // Whatever is not copied from d must return to its default, including coins, owned items,
  // missions, sound settings, the age range and the temporary ad pause.
  SaveGameData want;  // a new record, plus the fields a reset keeps
  want.Version = d.Version;
  want.UIRateGameEnabled = d.UIRateGameEnabled;
  want.UIRateGameNextShowTime = d.UIRateGameNextShowTime;
  want.AdsEnabled = d.AdsEnabled;
  want.AdsDelayCounter = d.AdsDelayCounter;
  // The reset works on memory only, so the digest stays stale until the record is sealed again.
  want.HashOfContents = d.HashOfContents;
  d.ResetGame();
  EXPECT_EQ(d, want) << FirstDifference(SaveGameFile::Text(d), SaveGameFile::Text(want));

  SaveGameData before = PlayedRecord();
  SaveGameData after = before;
  // Starting a new game through this call changes no field at all, not even the score of 35.
  after.NewGameReset();
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace jk
