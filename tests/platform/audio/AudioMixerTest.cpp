// The mixer on its own, rendered into buffers: levels, pitch, limiting, voice state.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTestSupport.h"

namespace jk {
namespace {

using testing::Db;
using testing::Peak;
using testing::RenderSeconds;
using testing::Rms;
using testing::Tone;

struct GameMixer {
  AudioMixer mixer;
  AudioMixerGroup music = mixer.AddGroup("Music", mixer.Master(), "BGMControllerVolume");
  AudioMixerGroup sfx = mixer.AddGroup("SFX", mixer.Master(), "SFXControllerVolume");
};

int PlayOn(AudioMixer& m, AudioMixerGroup g, const AudioClip* clip, bool loop = true, float gain = 1.0f) {
  int v = m.AcquireVoice();
  m.SetVoiceGroup(v, g);
  m.SetVoiceLoop(v, loop);
  m.SetVoiceGain(v, gain);
  m.PlayVoice(v, clip);
  return v;
}

TEST(AudioMixerTest, OutputLevelFollowsTheDecibelParameter) {
  // A tone at -12 dBFS RMS-ish through the effects group; the output level must move by
  // exactly the parameter, and the other group's parameter must not touch it.
  const AudioClip* tone = Tone(1000, 0.5, 0.25f);
  struct Row { float sfxDb, musicDb, expectDb; };
  const Row rows[] = {{0, 0, 0}, {-6.79f, 0, -6.79f}, {-16.37f, -80, -16.37f}, {-32.73f, 0, -32.73f}, {6, 0, 6}};
  GameMixer ref;
  PlayOn(ref.mixer, ref.sfx, tone);
  double reference = Rms(RenderSeconds(ref.mixer, 0.4));
  ASSERT_GT(reference, 0.1);
  for (const Row& r : rows) {
    GameMixer g;
    ASSERT_TRUE(g.mixer.SetFloat("SFXControllerVolume", r.sfxDb));
    ASSERT_TRUE(g.mixer.SetFloat("BGMControllerVolume", r.musicDb));
    PlayOn(g.mixer, g.sfx, tone);
    double level = Db(Rms(RenderSeconds(g.mixer, 0.4)) / reference);
    EXPECT_NEAR(level, r.expectDb, 0.05) << "SFX at " << r.sfxDb << " dB, music at " << r.musicDb << " dB";
  }
}

TEST(AudioMixerTest, BottomOfTheFaderIsSilenceAndMasterScalesEveryGroup) {
  GameMixer g;
  g.mixer.AddGroup("Unused", g.mixer.Master(), "MasterVolume");  // a parameter on its own group
  PlayOn(g.mixer, g.music, Tone(440, 0.5, 0.3f));
  ASSERT_TRUE(g.mixer.SetFloat("BGMControllerVolume", -80));
  EXPECT_EQ(Peak(RenderSeconds(g.mixer, 0.2)), 0.0);
  ASSERT_TRUE(g.mixer.SetFloat("BGMControllerVolume", -200));  // clamped, still silence
  float db = 0;
  ASSERT_TRUE(g.mixer.GetFloat("BGMControllerVolume", &db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_FALSE(g.mixer.SetFloat("NoSuchParameter", 0));
  EXPECT_FALSE(g.mixer.GetFloat("NoSuchParameter", &db));
}

TEST(AudioMixerTest, ParentGroupGainMultipliesItsChildren) {
  AudioMixer m;
  AudioMixerGroup bus = m.AddGroup("Bus", m.Master(), "BusVolume");
  AudioMixerGroup child = m.AddGroup("Child", bus, "ChildVolume");
  const AudioClip* tone = Tone(500, 0.5, 0.2f);
  PlayOn(m, child, tone);
  double full = Rms(RenderSeconds(m, 0.3));
  m.SetFloat("BusVolume", -6);
  m.SetFloat("ChildVolume", -6);
  RenderSeconds(m, 0.05);  // past the ramp
  EXPECT_NEAR(Db(Rms(RenderSeconds(m, 0.3)) / full), -12.0, 0.05);
}

TEST(AudioMixerTest, PitchResamplesToTheRightFrequencyAndLength) {
  // 441 Hz at 44.1 kHz, and the same tone stored at 22.05 kHz: pitch scales both the
  // frequency and how long the clip lasts.
  struct Row { int clipRate; float pitch; double wantHz; };
  const Row rows[] = {{44100, 1.0f, 441}, {44100, 0.9f, 396.9}, {44100, 1.1f, 485.1}, {22050, 1.0f, 441}, {22050, 1.1f, 485.1}};
  for (const Row& r : rows) {
    AudioMixer m;
    const AudioClip* clip = Tone(441, 1.0, 0.5f, r.clipRate);
    int v = PlayOn(m, m.Master(), clip, false);
    m.SetVoicePitch(v, r.pitch);
    auto out = RenderSeconds(m, 0.5);
    EXPECT_NEAR(testing::FrequencyOf(out, 44100), r.wantHz, 0.5) << "clip at " << r.clipRate << " Hz, pitch " << r.pitch;
    // A one-second clip lasts 1 / pitch seconds.
    double lasts = 1.0 / r.pitch;
    RenderSeconds(m, lasts - 0.5 - 0.01);
    EXPECT_TRUE(m.IsVoicePlaying(v)) << "pitch " << r.pitch;
    RenderSeconds(m, 0.02);
    EXPECT_FALSE(m.IsVoicePlaying(v)) << "pitch " << r.pitch;
  }
}

TEST(AudioMixerTest, VoiceStateIsKnownAtOnceOnTheControlSide) {
  AudioMixer m;
  const AudioClip* clip = Tone(300, 0.1, 0.2f);
  int v = PlayOn(m, m.Master(), clip, false);
  EXPECT_TRUE(m.IsVoicePlaying(v));  // before any render: the playlist asks right away
  RenderSeconds(m, 0.2);
  EXPECT_FALSE(m.IsVoicePlaying(v));
  m.SetVoiceLoop(v, true);
  m.PlayVoice(v, clip);
  RenderSeconds(m, 0.35);
  EXPECT_TRUE(m.IsVoicePlaying(v));
  m.StopVoice(v);
  EXPECT_FALSE(m.IsVoicePlaying(v));
  EXPECT_EQ(Peak(RenderSeconds(m, 0.05)), 0.0);
  m.PlayVoice(v, nullptr);  // no clip: nothing to play
  EXPECT_FALSE(m.IsVoicePlaying(v));
}

TEST(AudioMixerTest, VoicesRunOutAndComeBack) {
  AudioMixer m;
  std::vector<int> taken;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) taken.push_back(m.AcquireVoice());
  EXPECT_EQ(m.AcquireVoice(), -1);
  m.ReleaseVoice(taken[5]);
  EXPECT_EQ(m.AcquireVoice(), taken[5]);
}

TEST(AudioMixerTest, LimiterHoldsTheCeilingAndLeavesQuietSoundAlone) {
  // Ten loud voices add up to far past full scale.
  AudioMixer loud;
  for (int i = 0; i < 10; ++i) PlayOn(loud, loud.Master(), Tone(200 + 37 * i, 0.5, 0.8f));
  auto out = RenderSeconds(loud, 0.4);
  EXPECT_LE(Peak(out), AudioMixer::kLimiterCeiling + 1e-6);
  EXPECT_GT(Peak(out), 0.5);
  EXPECT_LT(loud.LimiterGain(), 0.5f);

  // Below the ceiling the output is the plain sum, sample for sample.
  AudioMixer quiet;
  const AudioClip* a = Tone(300, 0.5, 0.3f);
  const AudioClip* b = Tone(450, 0.5, 0.3f);
  PlayOn(quiet, quiet.Master(), a);
  PlayOn(quiet, quiet.Master(), b);
  auto mixed = RenderSeconds(quiet, 0.2);
  for (size_t f = 0; f < mixed.size() / 2; ++f) {
    float want = (a->Data()[f] + b->Data()[f]) / 32768.0f;
    ASSERT_FLOAT_EQ(mixed[f * 2], want) << "frame " << f;
  }
  EXPECT_EQ(quiet.LimiterGain(), 1.0f);
}

TEST(AudioMixerTest, StereoClipKeepsItsChannels) {
  AudioMixer m;
  std::vector<float> s(44100 * 2);
  for (size_t f = 0; f < 44100; ++f) {
    s[f * 2] = 0.5f;
    s[f * 2 + 1] = -0.25f;
  }
  PlayOn(m, m.Master(), AudioClips::Keep(AudioClip::FromSamples("lr", 2, 44100, s)));
  auto out = RenderSeconds(m, 0.1);
  EXPECT_NEAR(out[1000], 0.5f, 1e-3);
  EXPECT_NEAR(out[1001], -0.25f, 1e-3);
}

TEST(AudioMixerTest, MuteRampsInsteadOfClicking) {
  // A mute arrives between blocks; the step from one sample to the next stays small.
  AudioMixer m;
  m.AddGroup("SFX", m.Master(), "SFXControllerVolume");
  PlayOn(m, m.FindGroup("SFX"), Tone(100, 1.0, 0.8f));
  auto before = RenderSeconds(m, 0.1);
  m.SetFloat("SFXControllerVolume", -80);
  auto after = RenderSeconds(m, 0.05, 1024);
  float jump = std::fabs(after[0] - before[before.size() - 2]);
  EXPECT_LT(jump, 0.02f);
  EXPECT_EQ(after[after.size() - 2], 0.0f);
}

TEST(AudioMixerTest, ControlAndRenderThreadsMeetOnlyThroughTheRing) {
  // The render thread runs flat out while the control thread starts and stops voices far
  // faster than it drains them; at the end every voice the control side stopped is silent.
  AudioMixer m;
  const AudioClip* clip = Tone(300, 0.05, 0.1f);
  std::atomic<bool> done{false};
  std::thread render([&] {
    std::vector<float> buf(256 * 2);
    while (!done.load()) m.Render(buf.data(), 256);
  });
  std::vector<int> voices;
  for (int i = 0; i < 16; ++i) voices.push_back(m.AcquireVoice());
  for (int round = 0; round < 3000; ++round) {
    int v = voices[static_cast<size_t>(round) % voices.size()];
    m.SetVoicePitch(v, 0.9f + 0.01f * static_cast<float>(round % 20));
    if (round % 3 == 0) m.StopVoice(v);
    else m.PlayVoice(v, clip);
  }
  for (int v : voices) m.StopVoice(v);
  done = true;
  render.join();
  // What found the ring full goes out as soon as the ring has room: a render later.
  std::vector<float> tail(256 * 2);
  for (int i = 0; i < 2; ++i) {
    m.FlushCommands();
    m.Render(tail.data(), 256);
  }
  EXPECT_EQ(Peak(tail), 0.0);
  for (int v : voices) EXPECT_FALSE(m.IsVoicePlaying(v));
}

TEST(AudioMixerTest, FullRingDefersTheNewestCommandPerVoice) {
  // Nothing renders (a stalled device): thousands of starts and stops pile up, and the
  // first render after that plays exactly what the control side last asked for.
  AudioMixer m;
  const AudioClip* clip = Tone(300, 1.0, 0.1f);
  int a = m.AcquireVoice(), b = m.AcquireVoice();
  for (int i = 0; i < 3000; ++i) {
    m.PlayVoice(a, clip);
    m.StopVoice(a);
    m.PlayVoice(b, clip);
  }
  m.StopVoice(b);
  m.PlayVoice(a, clip);
  EXPECT_GT(m.DeferredCommands(), 0u);
  std::vector<float> out(512 * 2);
  for (int i = 0; i < 8; ++i) {
    m.FlushCommands();
    m.Render(out.data(), 512);
  }
  EXPECT_NEAR(Peak(out), 0.1, 0.01);  // a alone, not a and b
  EXPECT_TRUE(m.IsVoicePlaying(a));
  EXPECT_FALSE(m.IsVoicePlaying(b));
}

}  // namespace
}  // namespace jk
