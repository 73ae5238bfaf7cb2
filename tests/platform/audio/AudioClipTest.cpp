// Clips decode once at load: the shipped Ogg files, WAV through SDL, and bad files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/WavWriter.h"

namespace jk {
namespace {

TEST(AudioClipTest, ShippedSoundsDecodeWithTheirLengthAndLayout) {
  struct Row { const char* file; int channels; double seconds; };
  const Row rows[] = {
      {"ButtonClick.ogg", 1, 0.09},          {"MissionComplete.ogg", 1, 0.75},
      {"MissionClaim.ogg", 1, 0.28},         {"music_sunny_streets.ogg", 2, 67.7},
      {"music_crossing_breeze.ogg", 2, 62.7},
  };
  for (const Row& r : rows) {
    std::string error;
    auto clip = AudioClip::LoadFile(std::string(JK_SOURCE_ASSETS) + "/sounds/" + r.file, &error);
    ASSERT_TRUE(clip) << r.file << ": " << error;
    EXPECT_EQ(clip->Channels(), r.channels) << r.file;
    EXPECT_EQ(clip->Frequency(), 44100) << r.file;
    EXPECT_NEAR(clip->Length(), r.seconds, 0.05) << r.file;
    // Not silence: the decoder gave us the sound, not zeros.
    int16_t peak = 0;
    for (int64_t i = 0; i < clip->Samples() * clip->Channels(); ++i)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(clip->Data()[i])));
    EXPECT_GT(peak, 3000) << r.file;
  }
}

TEST(AudioClipTest, WavWrittenByUsReadsBackThroughSdl) {
  std::string path = ::testing::TempDir() + "jk-clip-roundtrip.wav";
  auto tone = testing::Sine(440, 0.25, 0.5f, 22050, 2);
  {
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(path, 22050, 2, &error)) << error;
    w.Write(tone.data(), static_cast<int>(tone.size() / 2));
    ASSERT_TRUE(w.Close());
  }
  std::string error;
  auto clip = AudioClip::LoadFile(path, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  ASSERT_EQ(clip->Samples(), static_cast<int64_t>(tone.size() / 2));
  for (size_t i = 0; i < tone.size(); i += 97)
    EXPECT_NEAR(clip->Data()[i] / 32767.0, tone[i], 1.0 / 16384) << "sample " << i;
}

TEST(AudioClipTest, UnreadableFilesGiveAnErrorNotAClip) {
  std::string garbage = ::testing::TempDir() + "jk-not-a-sound.ogg";
  std::ofstream(garbage) << "OggS but not really a vorbis stream";
  std::string notWav = ::testing::TempDir() + "jk-not-a-sound.wav";
  std::ofstream(notWav) << "RIFF....WAVE nothing else";
  for (const std::string& path : {garbage, notWav, ::testing::TempDir() + "jk-missing.ogg"}) {
    std::string error;
    EXPECT_FALSE(AudioClip::LoadFile(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_EQ(AudioClips::Load(::testing::TempDir() + "jk-missing.ogg"), nullptr);
}

TEST(AudioClipTest, StoreDecodesEachPathOnce) {
  const AudioClip* a = AudioClips::Load(std::string(JK_SOURCE_ASSETS) + "/sounds/ButtonClick.ogg");
  const AudioClip* b = AudioClips::Load(std::string(JK_SOURCE_ASSETS) + "/sounds/ButtonClick.ogg");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace jk
