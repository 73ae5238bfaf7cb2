// The audio catalogue as the data files write it.
#include <gtest/gtest.h>

#include "audio/AudioAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace jk {
namespace {

using Music = AudioController::BackgroundMusicType;
using Effect = AudioController::SoundEffectType;

// Loads the shipped catalogue from disk and small hand-written ones from memory, then checks the
// music and effect dictionaries that result. Two kinds of trouble are kept apart: a document that
// is unusable as a whole makes loading return false, while a bad entry adds a warning and loading
// still succeeds. The shipped file must give neither.
TEST(AudioAssetTest, ShippedCatalogueHasEveryTrackAndEffectOnItsGroup) {
  AssetLibrary::Instance().SetRoot(JK_SOURCE_ASSETS);  // clip paths are relative to the assets folder
  AudioAsset asset;
  std::string error, warnings;
  ASSERT_TRUE(AudioAsset::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/audio_asset.json", &asset, &error, &warnings)) << error;
  EXPECT_EQ(warnings, "");
  ASSERT_EQ(asset.BackgroundMusicDictionary.size(), 2u);
  ASSERT_EQ(asset.SoundEffectDictionary.size(), 3u);
  for (auto& [type, d] : asset.BackgroundMusicDictionary) {
    EXPECT_EQ(d.AudioMixerGroup, "Music") << AudioController::Name(type);
    ASSERT_NE(d.AudioClip, nullptr) << AudioController::Name(type);
    EXPECT_EQ(d.AudioClip->Channels(), 2);
  }
  for (auto& [type, d] : asset.SoundEffectDictionary) {
    EXPECT_EQ(d.AudioMixerGroup, "SFX") << AudioController::Name(type);
    EXPECT_NE(d.AudioClip, nullptr) << AudioController::Name(type);
    // x is the low end of the pitch range and y the high end; equal ends mean a fixed pitch.
    EXPECT_LE(d.PitchRange.x, d.PitchRange.y) << AudioController::Name(type);
  }
  // at() throws when the entry is missing, which fails the test instead of adding an empty entry
  // as operator[] would.
  const SoundEffectData& click = asset.SoundEffectDictionary.at(Effect::ButtonClick);
  EXPECT_FLOAT_EQ(click.Volume, 0.8f);
  EXPECT_FLOAT_EQ(click.PitchRange.x, 0.96f);
  EXPECT_FLOAT_EQ(click.PitchRange.y, 1.04f);
}

TEST(AudioAssetTest, BadEntriesAreSkippedAndAGapEndsThePlaylist) {
  // The warning is a part of the expected text; a row that leaves it empty expects no warnings at
  // all.
  struct Row { const char* json; size_t tracks, effects; const char* warning; };
  // Tracks are counted from 0, so BackgroundMusic1 is track 0, and a catalogue holding just
  // BackgroundMusic2 yields an empty playlist. An unknown effect name drops the entry, whereas a
  // bad PitchRange or a missing AudioClip keeps it and warns, hence the effect count of 1 in those
  // rows.
  const Row rows[] = {
      {R"({"BackgroundMusicDictionary": {"BackgroundMusic2": {"AudioClip": "a.ogg"}}})", 0, 0, "no track 0"},
      {R"({"SoundEffectDictionary": {"Honk": {"AudioClip": "a.ogg"}}})", 0, 0, "unknown effect Honk"},
      {R"({"SoundEffectDictionary": {"ButtonClick": {"AudioClip": "a.ogg", "PitchRange": 3}}})", 0, 1, "PitchRange"},
      {R"({"SoundEffectDictionary": {"ButtonClick": {}}})", 0, 1, "no AudioClip"},
      {R"({"BackgroundMusicDictionary": {"BackgroundMusic1": {"AudioClip": "a.ogg"}, "BackgroundMusic2": {"AudioClip": "b.ogg"}}})", 2, 0, ""},
  };
  for (const Row& r : rows) {
    AudioAsset asset;
    std::string error, warnings;
    // Loading must succeed in all these rows, even those whose single entry is dropped.
    ASSERT_TRUE(AudioAsset::FromJson(nlohmann::json::parse(r.json), &asset, &error, &warnings, false)) << r.json;
    EXPECT_EQ(asset.BackgroundMusicDictionary.size(), r.tracks) << r.json;
    EXPECT_EQ(asset.SoundEffectDictionary.size(), r.effects) << r.json;
    // An empty text is found in any string, so a row without a warning needs the stricter
    // comparison in the else branch.
    if (*r.warning) EXPECT_NE(warnings.find(r.warning), std::string::npos) << warnings;
    else EXPECT_EQ(warnings, "") << r.json;
  }
  AudioAsset asset;
  std::string error;
  // The top level must be an object; an array is refused outright, not skipped with a warning.
  EXPECT_FALSE(AudioAsset::FromJson(nlohmann::json::array(), &asset, &error));
}

}  // namespace
}  // namespace jk
