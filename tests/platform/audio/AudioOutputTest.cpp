// The mix's way out: frame-paced rendering in headless runs, the WAV of a run, and a
// device that goes away and comes back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace jk {
namespace {

class AudioOutputTest : public testing::EngineFixture {
 protected:
  void TearDown() override {
    AudioOutput::Instance().Shutdown();
    EngineFixture::TearDown();
  }
  AudioSource& Player(const AudioClip* clip, bool loop) {
    auto& s = GameObject::Create("Player").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetLoop(loop);
    return s;
  }
};

TEST_F(AudioOutputTest, HeadlessRunRendersOneFramesWorthPerFrameIntoTheWav) {
  std::string path = ::testing::TempDir() + "jk-output-frames.wav";
  AudioOutputConfig config;
  config.useDevice = false;
  config.recordPath = path;
  ASSERT_TRUE(AudioOutput::Instance().Start(config));
  EXPECT_EQ(AudioOutput::Instance().CurrentSink(), AudioOutput::Sink::FrameClock);
  Player(testing::Tone(440, 0.5, 0.5f), true).Play();
  StepFrames(90);
  EXPECT_EQ(AudioOutput::Instance().Mixer().FramesRendered(), 90u * 735u);
  AudioOutput::Instance().Shutdown();

  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) << SDL_GetError();
  EXPECT_EQ(spec.freq, 44100);
  EXPECT_EQ(spec.channels, 2);
  EXPECT_EQ(bytes, 90u * 735u * 2 * 2);  // 1.5 s of 16-bit stereo, to the sample
  const int16_t* s = reinterpret_cast<const int16_t*>(data);
  int16_t peak = 0;
  for (Uint32 i = 0; i < bytes / 2; ++i) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s[i])));
  EXPECT_NEAR(peak, 16384, 200);  // the tone at half scale, not silence and not clipped
  SDL_FreeWAV(data);
}

TEST_F(AudioOutputTest, ClipsEndOnTheFrameClockWithoutAnyDevice) {
  AudioOutput::Instance().EnsureStarted();
  AudioSource& s = Player(testing::Tone(440, 0.25, 0.2f), false);
  s.Play();
  StepFrames(14);  // 0.233 s
  EXPECT_TRUE(s.IsPlaying());
  StepFrames(2);   // 0.267 s
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioOutputTest, LostDeviceKeepsTheGameGoingAndTheDefaultDeviceComesBack) {
  AudioOutputConfig config;
  config.useDevice = true;  // the dummy driver stands in for a sound card
  ASSERT_TRUE(AudioOutput::Instance().Start(config));
  AudioOutput& out = AudioOutput::Instance();
  ASSERT_TRUE(out.DeviceOpen()) << SDL_GetError();
  AudioSource& music = Player(testing::Tone(220, 1.0, 0.2f), true);
  music.Play();
  // The device thread pulls on its own; wait (bounded) until it has.
  for (int i = 0; i < 200 && out.Mixer().FramesRendered() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(out.Mixer().FramesRendered(), 0u);

  out.SetReopenInterval(3600);  // stay without a device for a while
  out.HandleDeviceLost();
  EXPECT_FALSE(out.DeviceOpen());
  EXPECT_EQ(out.DeviceLosses(), 1u);
  uint64_t before = out.Mixer().FramesRendered();
  StepFrames(30);
  EXPECT_GT(out.Mixer().FramesRendered(), before);  // the mix goes on on the main thread
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(out.DeviceOpen());

  out.HandleDeviceLost();  // no device: nothing to lose twice
  EXPECT_EQ(out.DeviceLosses(), 1u);
  out.SetReopenInterval(0);  // the retry is due at once
  StepFrame();
  EXPECT_TRUE(out.DeviceOpen());
  EXPECT_EQ(out.CurrentSink(), AudioOutput::Sink::Device);
  EXPECT_TRUE(music.IsPlaying());
}

}  // namespace
}  // namespace jk
