// The mixer's cost, and what a round sounds like. Prints figures, asserts nothing.
//  1. Two music tracks and ten looping effects rendered in device-sized blocks: CPU time
//     per second of audio, and heap allocations inside Render (there should be none).
//  2. A headless round (music, two clicks, a coin, a crash) through the real controller:
//     RMS and peak per second of what --audio-out would write.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "audio/AssetController.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

using namespace jk;

namespace {

// Zero has no logarithm, so silence gets a floor of -120. An amplitude of 0.5 gives about -6.0.
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

// Drives a mixer of its own directly, with no engine or audio device, so the time measured is that
// of Render alone.
void MixerCost() {
  AudioMixer mixer(44100);
  AudioMixerGroup music = mixer.AddGroup("Music", mixer.Master(), "BGMControllerVolume");
  AudioMixerGroup sfx = mixer.AddGroup("SFX", mixer.Master(), "SFXControllerVolume");
  const std::string root = JK_SOURCE_ASSETS;
  const char* tracks[] = {"/sounds/music_sunny_streets.ogg", "/sounds/music_crossing_breeze.ogg"};
  const char* effects[] = {"/sounds/ButtonClick.ogg", "/sounds/MissionComplete.ogg", "/sounds/MissionClaim.ogg"};
  for (const char* t : tracks) {
    int v = mixer.AcquireVoice();
    mixer.SetVoiceGroup(v, music);
    mixer.SetVoiceLoop(v, true);
    mixer.PlayVoice(v, AudioClips::Load(root + t));
  }
  for (int i = 0; i < 10; ++i) {
    int v = mixer.AcquireVoice();
    mixer.SetVoiceGroup(v, sfx);
    mixer.SetVoiceLoop(v, true);  // all ten sound for the whole measurement
    // Pitches run from 0.92 to 1.064, so no voice plays at exactly 1. The three clips are shared
    // out by i % 3, the first going to four voices and the others to three each.
    mixer.SetVoicePitch(v, 0.92f + 0.016f * static_cast<float>(i));  // the resampling path, as the game plays them
    mixer.PlayVoice(v, AudioClips::Load(root + effects[i % 3]));
  }
  mixer.SetFloat("BGMControllerVolume", -6.79f);
  const int block = 1024;
  const double seconds = 60;
  // Two floats per frame for stereo, so a block of 1024 frames needs 2048.
  std::vector<float> out(block * 2);
  mixer.Render(out.data(), block);  // warm
  uint64_t allocs = bench::AllocationCount();
  auto t0 = std::chrono::steady_clock::now();
  // Rounds down to whole blocks: 60 s gives 2583 blocks, or about 59.98 s. The figures below
  // therefore divide by audioSeconds, worked out from the blocks really rendered.
  int blocks = static_cast<int>(seconds * 44100 / block);
  for (int i = 0; i < blocks; ++i) mixer.Render(out.data(), block);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  uint64_t renderAllocs = bench::AllocationCount() - allocs;
  double audioSeconds = static_cast<double>(blocks) * block / 44100.0;
  std::printf("mixer_cost_per_audio_second_2music_10fx: %.3f ms\n", 1000.0 * elapsed / audioSeconds);
  // The inverse of the cost above: 2 ms per second of audio would be 500 x.
  std::printf("mixer_realtime_factor_2music_10fx: %.0f x\n", audioSeconds / elapsed);
  std::printf("mixer_render_allocations: %llu count\n", static_cast<unsigned long long>(renderAllocs));
  std::printf("mixer_limiter_lowest_gain_last_block: %.3f ratio\n", mixer.LimiterGain());
}

void RoundEnvelope() {
  const std::string wav = "/tmp/jk-audio-bench-round.wav";
  EngineConfig config;
  config.headless = true;
  config.assetsDir = JK_SOURCE_ASSETS;
  config.dataDir = "/tmp/jk-audio-bench-data";
  std::string error;
  Engine& engine = Engine::Instance();
  if (!engine.Init(config, &error)) {
    std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
    return;
  }
  AudioOutputConfig audio;
  // Nothing is played aloud; the sound goes only to the file that is read back below.
  audio.useDevice = false;
  audio.recordPath = wav;
  AudioOutput::Instance().Start(audio);
  SceneManager::Instance().Register("Round", [](Scene&) {
    GameObject::Create("AssetController").AddComponent<AssetController>();
    GameObject::Create("AudioController").AddComponent<AudioController>();
  });
  SceneManager::Instance().LoadScene("Round");
  SceneManager::Instance().EndFrame();
  using E = AudioController::SoundEffectType;
  struct Cue { int frame; E effect; };
  const Cue cues[] = {{60, E::ButtonClick}, {90, E::ButtonClick}, {300, E::MissionComplete}, {480, E::MissionClaim}};
  const int frames = 600;  // 10 s
  // Frames count from 1 and a cue fires after its frame's tick, so the cue at 60 comes after sixty
  // ticks, one second in, and the one at 300 after five.
  for (int f = 1; f <= frames; ++f) {
    engine.Tick();
    for (const Cue& c : cues)
      if (c.frame == f) AudioController::Instance()->PlaySoundEffect(c.effect);
  }
  // Both shutdowns come before the file is opened, since the reading below takes it as complete.
  AudioOutput::Instance().Shutdown();
  engine.Shutdown();

  // Read back what was written (16-bit stereo after the 44-byte header).
  std::FILE* in = std::fopen(wav.c_str(), "rb");
  if (!in) return;
  std::fseek(in, 44, SEEK_SET);
  // At 60 frames a second each tick covers 44100 / 60 = 735 stereo pairs, so 600 ticks make 882000
  // samples. A shorter file only lowers got.
  std::vector<int16_t> s(static_cast<size_t>(frames) * 735 * 2);
  size_t got = std::fread(s.data(), sizeof(int16_t), s.size(), in);
  std::fclose(in);
  std::printf("round_wav_seconds: %.3f s\n", static_cast<double>(got / 2) / 44100.0);
  // One second is 44100 * 2 = 88200 interleaved samples. The last window may be short: with got at
  // 100000, second 1 holds 11800 samples and its RMS is divided by that number.
  for (size_t sec = 0; sec * 88200 < got; ++sec) {
    double sum = 0, peak = 0;
    size_t end = std::min(got, (sec + 1) * 88200);
    for (size_t i = sec * 88200; i < end; ++i) {
      // Scales to the range -1 to just under 1, so a sample of -32768 reads as 0 dBFS. Left and
      // right are pooled into one figure.
      double v = s[i] / 32768.0;
      sum += v * v;
      peak = std::max(peak, std::fabs(v));
    }
    double rms = std::sqrt(sum / static_cast<double>(end - sec * 88200));
    std::printf("round_second_%zu_rms: %.1f dBFS\n", sec, Db(rms));
    std::printf("round_second_%zu_peak: %.1f dBFS\n", sec, Db(peak));
  }
}

}  // namespace

int main() {
  // Runs before Engine::Init, so work the engine starts there cannot add to the process-wide
  // allocation count taken around Render.
  MixerCost();
  RoundEnvelope();
  return 0;
}
