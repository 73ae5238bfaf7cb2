// Clips decode once at load: the shipped Ogg files, WAV through SDL, and bad files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/VorbisStream.h"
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
    // Decoding whole is asked for because the peak check below reads Data(), which is null on a
    // streamed clip, and the two music tracks stream by default.
    auto clip = AudioClip::LoadFile(std::string(JK_SOURCE_ASSETS) + "/sounds/" + r.file, &error, /*decodeWhole=*/true);
    ASSERT_TRUE(clip) << r.file << ": " << error;
    EXPECT_EQ(clip->Channels(), r.channels) << r.file;
    EXPECT_EQ(clip->Frequency(), 44100) << r.file;
    // The tolerance is 0.05 s, 2205 frames at 44.1 kHz, so the listed seconds may be rounded.
    EXPECT_NEAR(clip->Length(), r.seconds, 0.05) << r.file;
    // Not silence: the decoder gave us the sound, not zeros.
    int16_t peak = 0;
    // Samples() counts frames per channel, so a stereo clip holds twice that many values in
    // Data().
    for (int64_t i = 0; i < clip->Samples() * clip->Channels(); ++i)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(clip->Data()[i])));
    // 3000 is about 9% of 16-bit full scale.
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
    // Write takes a count of frames; the tone is interleaved stereo, so its size is halved.
    w.Write(tone.data(), static_cast<int>(tone.size() / 2));
    // The load below opens the same path, so the writer has to be closed first.
    ASSERT_TRUE(w.Close());
  }
  std::string error;
  auto clip = AudioClip::LoadFile(path, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  ASSERT_EQ(clip->Samples(), static_cast<int64_t>(tone.size() / 2));
  // The step of 97 is odd, so the checked indexes (0, 97, 194, ...) alternate between left and
  // right and a swapped or dropped channel can't slip by. The tolerance of 1/16384 is about two
  // 16-bit steps.
  for (size_t i = 0; i < tone.size(); i += 97)
    EXPECT_NEAR(clip->Data()[i] / 32767.0, tone[i], 1.0 / 16384) << "sample " << i;
}

TEST(AudioClipTest, UnreadableFilesGiveAnErrorNotAClip) {
  // Both bad files start with the right marker for their format, so a look at the first bytes
  // alone would not turn them down.
  std::string garbage = ::testing::TempDir() + "jk-not-a-sound.ogg";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is loaded.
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
  // Two failed loads would also compare equal, so null is ruled out first.
  ASSERT_NE(a, nullptr);
  // Equal pointers, not merely equal sound, show that the second call got the clip already held.
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace jk

namespace jk {
namespace {

// Long music stays compressed and is pulled a window at a time; the samples must be the
// very ones a whole-file decode gives, through the end, and again after starting over.
TEST(AudioClipTest, StreamedMusicGivesTheWholeFileDecodeSampleForSample) {
  for (const char* file : {"music_sunny_streets.ogg", "music_crossing_breeze.ogg"}) {
    const std::string path = std::string(JK_SOURCE_ASSETS) + "/sounds/" + file;
    std::string error;
    auto whole = AudioClip::LoadFile(path, &error, /*decodeWhole=*/true);
    auto streamed = AudioClip::LoadFile(path, &error);
    ASSERT_TRUE(whole && streamed) << file << ": " << error;
    ASSERT_TRUE(streamed->Streamed()) << file;
    EXPECT_EQ(streamed->Data(), nullptr);
    EXPECT_EQ(streamed->Samples(), whole->Samples()) << file;
    EXPECT_EQ(streamed->Channels(), whole->Channels()) << file;
    // The stream is declared after the clip whose compressed bytes it reads, so it is destroyed
    // before them.
    VorbisStream stream(streamed->StreamArenaBytes());
    ASSERT_TRUE(stream.Open(streamed->CompressedBytes().data(), streamed->CompressedBytes().size())) << file;
    const int ch = whole->Channels();
    const int64_t frames = whole->Samples();
    // Differences are counted rather than asserted one by one, so a bad decode gives one message.
    // The post-increment is zero only at the first mismatch, which is when its frame is noted.
    int64_t mismatches = 0, first = -1;
    for (int64_t f = 0; f < frames; ++f) {
      const int16_t* p = stream.Frame(static_cast<uint64_t>(f));
      ASSERT_NE(p, nullptr) << file << " ends early at frame " << f;
      for (int c = 0; c < ch; ++c)
        if (p[c] != whole->Data()[f * ch + c] && mismatches++ == 0) first = f;
    }
    EXPECT_EQ(mismatches, 0) << file << ": first difference at frame " << first;
    EXPECT_EQ(stream.Frame(static_cast<uint64_t>(frames)), nullptr) << "past the end is silence";
    // The stream was last asked for the frame past the end, so frame 0 forces it to go back. Three
    // windows' worth of frames also takes the check beyond the first window after the rewind.
    for (int64_t f = 0; f < 3 * VorbisStream::kWindowFrames; f += 7) {  // a loop starts over
      const int16_t* p = stream.Frame(static_cast<uint64_t>(f));
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(p[0], whole->Data()[f * ch]) << file << " after the rewind, frame " << f;
    }
    // Frame 0 must still be at hand after reading has moved well past it.
    EXPECT_EQ(stream.FirstFrame()[0], whole->Data()[0]);
  }
  // Short effects are decoded whole.
  std::string error;
  auto click = AudioClip::LoadFile(std::string(JK_SOURCE_ASSETS) + "/sounds/ButtonClick.ogg", &error);
  ASSERT_TRUE(click) << error;
  EXPECT_FALSE(click->Streamed());
  EXPECT_NE(click->Data(), nullptr);
}

// Through the mixer, at the game's pitch and a bent one, looping across the seam: the
// streamed track sounds exactly as the decoded one.
TEST(AudioClipTest, AStreamedTrackMixesExactlyAsTheDecodedOne) {
  const std::string path = std::string(JK_SOURCE_ASSETS) + "/sounds/music_crossing_breeze.ogg";
  std::string error;
  const AudioClip* whole = AudioClips::Keep(AudioClip::LoadFile(path, &error, /*decodeWhole=*/true));
  const AudioClip* streamed = AudioClips::Keep(AudioClip::LoadFile(path, &error));
  // Without the Streamed() check, two decoded clips would match and prove nothing.
  ASSERT_TRUE(whole && streamed && streamed->Streamed()) << error;
  // At 1.37 the read position falls between stored frames, so neighbouring frames matter too, also
  // across the seam.
  for (float pitch : {1.0f, 1.37f}) {
    std::vector<float> out[2];
    const AudioClip* clips[2] = {whole, streamed};
    for (int i = 0; i < 2; ++i) {
      // Each clip gets a fresh mixer, so both renders start from the same state.
      AudioMixer m;
      int v = m.AcquireVoice();
      m.SetVoiceLoop(v, true);
      m.SetVoicePitch(v, pitch);
      m.SetVoiceGain(v, 0.5f);
      m.PlayVoice(v, clips[i]);
      // Past the end once: the seam and the second time round are heard too.
      out[i] = testing::RenderSeconds(m, whole->Length() / pitch + 2.0, 1024);
    }
    ASSERT_EQ(out[0].size(), out[1].size());
    // The buffer size stands for "no difference"; the loop stops as soon as a smaller index
    // replaces it. Samples are compared exactly, with no tolerance.
    size_t first = out[0].size();
    for (size_t k = 0; k < out[0].size() && first == out[0].size(); ++k)
      if (out[0][k] != out[1][k]) first = k;
    EXPECT_EQ(first, out[0].size()) << "pitch " << pitch << ": first different sample " << first;
  }
}

}  // namespace
}  // namespace jk
