// The audio controller against the real mixer, rendered on the frame clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "audio/AssetController.h"
#include "audio/AudioAsset.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"
#include "support/EngineFixture.h"
#include "support/TraceFile.h"

namespace jk {
namespace {

using Music = AudioController::BackgroundMusicType;
using Effect = AudioController::SoundEffectType;

// Tests the audio controller at three depths: its volume rules as plain functions, its behaviour
// through players, mixer and trace file, and a whole round recorded and measured as samples. Build
// puts the registry and the controller into the scene. Effects asked for before the first frame
// are dropped, so tests that want to hear one step a frame first. Sound advances with the stepped
// frames, which lets clip lengths be counted in frames. A short catalogue is chosen before Build,
// and a trace is closed before it is read.
TEST(AudioControllerRules, VolumeToDecibelTable) {
  // The rows follow about 54.37 times the base-10 logarithm of the volume: 0.5 gives 54.37 ×
  // -0.301 = -16.37, and halving again to 0.25 doubles that to -32.73.
  struct Row { float volume, db; };
  const Row rows[] = {{1.0f, 0.0f}, {0.75f, -6.79f}, {0.5f, -16.37f}, {0.25f, -32.73f}, {0.1f, -54.37f}};
  for (const Row& r : rows) EXPECT_NEAR(AudioController::VolumeToDecibel(r.volume), r.db, 0.01) << "volume " << r.volume;
  // The floor is exact, also for what a bad slider could send.
  for (float v : {0.0f, -0.5f, std::nanf("")}) EXPECT_EQ(AudioController::VolumeToDecibel(v), -80.0f) << v;
  // Full volume must be exactly 0 dB; the table above would let a small rounding error pass.
  EXPECT_EQ(AudioController::VolumeToDecibel(1.0f), 0.0f);
}

TEST(AudioControllerRules, NormalLoudnessForBothOptionsLayouts) {
  using S = AudioController::StoredAudioSettings;
  // The first stored flag picks the layout, true for buttons. The next two are the music and
  // effects switches, the last two the music and effects volumes.
  struct Row { S stored; float music, effects; };
  const Row rows[] = {
      {{false, true, true, 0.5f, 0.25f}, 0.5f, 0.25f},   // sliders: the stored volumes
      {{false, false, false, 0.5f, 0.25f}, 0.5f, 0.25f},  // sliders ignore the switches
      {{true, true, false, 0.5f, 0.25f}, 1.0f, 0.0f},     // buttons: full or silent
      {{true, false, true, 0.5f, 0.25f}, 0.0f, 1.0f},
  };
  // With buttons the stored 0.5 and 0.25 play no part: a switch gives 1 or 0.
  for (const Row& r : rows) {
    auto v = AudioController::NormalVolumes(r.stored);
    EXPECT_EQ(v.Music, r.music);
    EXPECT_EQ(v.Effects, r.effects);
  }
}

// Settings, the trace and the audio output outlive a single test, so the fixture resets them
// around each one.
class AudioControllerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    // Cleared before the engine starts, so that a catalogue path set by an earlier test cannot be
    // picked up.
    Settings::Clear();
    EngineFixture::SetUp();
  }
  void TearDown() override {
    Trace::Close();
    // The output is shut down while the engine still stands, before the base class takes it apart.
    AudioOutput::Instance().Shutdown();
    EngineFixture::TearDown();
    Settings::Clear();
  }

  // The registry and the controller as a scene holds them; the registry first.
  AudioController& Build() {
    GameObject::Create("AssetController").AddComponent<AssetController>();
    return GameObject::Create("AudioController").AddComponent<AudioController>();
  }

  // A catalogue of short tones, so the playlist turns over in a second or two.
  void UseShortCatalogue(double track1, double track2, const char* clickRange = "[0.9, 1.1]") {
    std::string dir = ::testing::TempDir();
    // Clips are cached by path for the whole process, so each length gets its own file.
    auto write = [&](std::string name, double hz, double seconds) {
      // The length in milliseconds becomes part of the name: a first track of 0.5 s is
      // jk-track1-500ms.wav.
      name += "-" + std::to_string(static_cast<int>(seconds * 1000)) + "ms.wav";
      WavWriter w;
      auto tone = testing::Sine(hz, seconds, 0.3f, 44100, 2);
      EXPECT_TRUE(w.Open(dir + name, 44100, 2, nullptr));
      // Write counts frames, not samples. The tone is stereo, so 0.5 s at 44100 Hz is 44100
      // samples but 22050 frames.
      w.Write(tone.data(), static_cast<int>(tone.size() / 2));
      w.Close();
      return dir + name;
    };
    // MissionComplete is not in this catalogue, so tests that play it use the shipped one.
    nlohmann::json doc = {
        {"BackgroundMusicDictionary",
         {{"BackgroundMusic1", {{"AudioClip", write("jk-track1", 220, track1)}, {"AudioMixerGroup", "Music"}}},
          {"BackgroundMusic2", {{"AudioClip", write("jk-track2", 330, track2)}, {"AudioMixerGroup", "Music"}}}}},
        {"SoundEffectDictionary",
         {{"ButtonClick", {{"AudioClip", write("jk-click", 880, 0.1)}, {"Volume", 0.8},
                           {"PitchRange", nlohmann::json::parse(clickRange)}, {"AudioMixerGroup", "SFX"}}},
          {"MissionClaim", {{"AudioClip", write("jk-thump", 110, 0.3)}, {"AudioMixerGroup", "SFX"}}}}}};
    std::string path = dir + "jk-audio-asset.json";
    std::ofstream(path) << doc.dump();
    // Has to happen before Build adds the AssetController that this setting is addressed to.
    // TearDown clears it again.
    Settings::Set("AssetController", "_audioAssetPath", path);
  }

  std::vector<nlohmann::json> TraceLines(const std::string& path, const std::string& event) {
    // Closing the trace first makes sure that its lines are in the file. Nothing is traced after
    // that, so this is called once a test has done what it wants recorded.
    Trace::Close();
    return jk::testing::ReadTraceEvents(path, event);
  }
  static float Param(AudioController& c, const char* name) {
    // A starting value that no test expects, so a parameter that could not be read does not pass
    // for a real level.
    float db = 999;
    EXPECT_TRUE(c.Mixer()->GetFloat(name, &db));
    return db;
  }
};

TEST_F(AudioControllerTest, TwelveEffectsInOneFrameTenPlayAndTwoAreDropped) {
  std::string trace = ::testing::TempDir() + "jk-twelve.trace";
  ASSERT_TRUE(Trace::Open(trace));
  AudioController& audio = Build();
  StepFrame();  // past the guard after the scene load
  // No frame passes between the requests, so no player can finish and be used again: ten requests
  // take ten new players, and the last two find none.
  for (int i = 0; i < 12; ++i) audio.PlaySoundEffect(Effect::MissionComplete);
  EXPECT_EQ(audio.SoundEffectsAudioSources().size(), 10u);
  EXPECT_EQ(audio.SoundEffectsPlaying(), 10);
  auto sounds = TraceLines(trace, "sound");
  ASSERT_EQ(sounds.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(sounds[i]["type"], "MissionComplete");
    // Dropped requests are traced as well, in order, so entries 10 and 11 carry the flag.
    EXPECT_EQ(sounds[i]["dropped"], i >= 10) << "request " << i;
  }
}

TEST_F(AudioControllerTest, EffectPlayersAreReusedOnceTheyHaveFinished) {
  AudioController& audio = Build();
  StepFrame();
  for (int i = 0; i < 4; ++i) audio.PlaySoundEffect(Effect::ButtonClick);
  ASSERT_EQ(audio.SoundEffectsAudioSources().size(), 4u);
  // A copy of the list, not a reference, so the comparison below notices a player that was added
  // or replaced in the meantime.
  std::vector<AudioSource*> first = audio.SoundEffectsAudioSources();
  StepSeconds(0.5);  // every click (0.09 s) has ended
  EXPECT_EQ(audio.SoundEffectsPlaying(), 0);
  audio.PlaySoundEffect(Effect::MissionClaim);
  audio.PlaySoundEffect(Effect::ButtonClick);
  EXPECT_EQ(audio.SoundEffectsAudioSources(), first);  // no new player
  // Free players are taken from the front of the list: two requests wake the first two and leave
  // the third silent.
  EXPECT_TRUE(first[0]->IsPlaying());
  EXPECT_TRUE(first[1]->IsPlaying());
  EXPECT_FALSE(first[2]->IsPlaying());
}

TEST_F(AudioControllerTest, PitchIsDrawnFromTheEffectsRangeAndDefaultIsNormal) {
  UseShortCatalogue(0.5, 0.5);
  AudioController& audio = Build();
  StepFrame();
  std::set<float> seen;
  for (int i = 0; i < 40; ++i) {
    audio.PlaySoundEffect(Effect::ButtonClick);
    // The one player is free again at each request, so index 0 is the player that has just been
    // started.
    float p = audio.SoundEffectsAudioSources()[0]->Pitch();
    EXPECT_GE(p, 0.9f);
    EXPECT_LE(p, 1.1f);
    seen.insert(p);
    // At the slowest pitch the click lasts 0.1 / 0.9 = 0.11 s, well within this wait. If it were
    // still playing, a second player would be made and index 0 would show an old pitch.
    StepSeconds(0.2);  // the click (0.1 s at pitch ≥ 0.9) is over, the player is free again
  }
  EXPECT_GT(seen.size(), 30u);  // varying, not one value
  for (int i = 0; i < 5; ++i) {
    audio.PlaySoundEffect(Effect::MissionClaim);  // no PitchRange in the catalogue: (1, 1)
    EXPECT_EQ(audio.SoundEffectsAudioSources()[0]->Pitch(), 1.0f);
    // Long enough for the 0.3 s clip at normal pitch to end and free its player.
    StepSeconds(0.4);
  }
}

TEST_F(AudioControllerTest, EveryEffectGoesThroughTheEffectsGroupNewOrReused) {
  AudioController& audio = Build();
  AudioMixer& mixer = *audio.Mixer();
  AudioMixerGroup sfx = mixer.FindGroup("SFX");
  ASSERT_TRUE(sfx.Valid());
  StepFrame();
  // A reused player that someone pointed elsewhere still ends up on the effects group.
  audio.PlaySoundEffect(Effect::ButtonClick);
  // The click must be over, or its player would be busy and the reuse would go untested.
  StepSeconds(0.3);
  audio.SoundEffectsAudioSources()[0]->SetOutputAudioMixerGroup(mixer.FindGroup("Music"));
  // Six requests in one frame: the first reuses the misdirected player and the other five need new
  // ones, which makes six.
  for (int i = 0; i < 6; ++i) audio.PlaySoundEffect(i % 2 ? Effect::MissionClaim : Effect::ButtonClick);
  ASSERT_EQ(audio.SoundEffectsAudioSources().size(), 6u);
  for (AudioSource* p : audio.SoundEffectsAudioSources()) {
    EXPECT_EQ(p->OutputAudioMixerGroup(), sfx);
    // The group is checked twice, on the player and on the mixer's voice, since the mixer's answer
    // is what decides where the sound goes.
    EXPECT_EQ(mixer.VoiceGroup(p->Voice()), sfx);
  }
  for (AudioSource* p : audio.BackgroundMusicAudioSources()) EXPECT_EQ(mixer.VoiceGroup(p->Voice()).Name(), "Music");
}

TEST_F(AudioControllerTest, PlaylistStartsWithTheSecondTrackThenAdvancesAndWraps) {
  std::string trace = ::testing::TempDir() + "jk-playlist.trace";
  ASSERT_TRUE(Trace::Open(trace));
  // At 60 frames a second these are 18 and 30 frames, so the playlist repeats every 48.
  UseShortCatalogue(0.3, 0.5);
  AudioController& audio = Build();
  ASSERT_EQ(audio.BackgroundMusicAudioSources().size(), 2u);
  std::vector<int> indexByFrame;
  for (int f = 0; f < 150; ++f) {
    StepFrame();
    // Read after the step, so entry 0 is the state at the end of the first frame.
    indexByFrame.push_back(audio.PlayingBackgroundMusicIndex());
  }
  auto music = TraceLines(trace, "music");
  std::vector<std::string> order;
  for (auto& m : music) order.push_back(m["track"]);
  // 2.5 s: track 2 (0.5 s), 1 (0.3 s), 2, 1, 2, 1 … with no gap and no double start.
  ASSERT_GE(order.size(), 5u);
  // Even entries are the second track because the playlist opens with it. In 150 frames tracks
  // start at frames 0, 30, 48, 78 and so on.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i % 2 ? "BackgroundMusic1" : "BackgroundMusic2") << i;
  // Each track is a whole number of frames long, so the next starts on the very next frame.
  EXPECT_EQ(indexByFrame[0], 1);
  EXPECT_EQ(indexByFrame[29], 1);  // 30 frames: 0.5 s of track 2
  EXPECT_EQ(indexByFrame[30], 0);  // wrapped to the first track
  EXPECT_EQ(indexByFrame[47], 0);  // its 18 frames
  EXPECT_EQ(indexByFrame[48], 1);
  // Counts the players that sound, since the index alone would not show an old track still running
  // underneath.
  int playing = 0;
  for (AudioSource* p : audio.BackgroundMusicAudioSources()) playing += p->IsPlaying();
  EXPECT_EQ(playing, 1);
}

TEST_F(AudioControllerTest, EffectsAreDroppedJustAfterASceneLoadAndUnderTheAgeGate) {
  std::string trace = ::testing::TempDir() + "jk-guard.trace";
  ASSERT_TRUE(Trace::Open(trace));
  AudioController& audio = Build();
  audio.PlaySoundEffect(Effect::ButtonClick);  // 0 s after the load: dropped
  // A dropped request does not even create a player.
  EXPECT_EQ(audio.SoundEffectsAudioSources().size(), 0u);
  StepFrame();
  bool ageGate = true;
  // The first function tells whether the age gate is up, the second supplies the stored settings.
  // The flag is captured by reference, so changing it below takes effect without setting the
  // surroundings again.
  audio.SetSurroundings({[&] { return ageGate; }, [] { return AudioController::StoredAudioSettings{}; }});
  audio.PlaySoundEffect(Effect::ButtonClick);
  // A frame has passed since the load, so the age gate is now the sole reason for the drop.
  EXPECT_EQ(audio.SoundEffectsPlaying(), 0);
  ageGate = false;
  audio.PlaySoundEffect(Effect::ButtonClick);
  EXPECT_EQ(audio.SoundEffectsPlaying(), 1);
  auto sounds = TraceLines(trace, "sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["dropped"], true);
  EXPECT_EQ(sounds[1]["dropped"], true);
  EXPECT_EQ(sounds[2]["dropped"], false);
}

TEST_F(AudioControllerTest, StopAudioSilencesAndNormalValueRestoresEitherLayout) {
  AudioController& audio = Build();
  AudioController::StoredAudioSettings stored{false, true, true, 0.5f, 0.25f};
  // The settings are captured by reference too, so assigning a new value to stored further down
  // switches the layout for the next restore.
  audio.SetSurroundings({[] { return false; }, [&] { return stored; }});
  audio.StopAudio();
  EXPECT_EQ(Param(audio, AudioController::kMusicParameter), -80.0f);
  EXPECT_EQ(Param(audio, AudioController::kEffectsParameter), -80.0f);
  audio.SetAudioToNormalValue();
  // The stored volumes come back as decibels: 0.5 is -16.37 and 0.25 is -32.73.
  EXPECT_NEAR(Param(audio, AudioController::kMusicParameter), -16.37f, 0.01);
  EXPECT_NEAR(Param(audio, AudioController::kEffectsParameter), -32.73f, 0.01);
  stored = {true, false, true, 0.5f, 0.25f};
  // Both parameters go to the floor again, so the 0 dB found for the effects must come from the
  // restore. Music stays at -80 because its switch is off.
  audio.StopAudio();
  audio.SetAudioToNormalValue();
  EXPECT_EQ(Param(audio, AudioController::kMusicParameter), -80.0f);
  EXPECT_EQ(Param(audio, AudioController::kEffectsParameter), 0.0f);
}

TEST_F(AudioControllerTest, MusicRequestsFollowThePlaylistRules) {
  // Two seconds outlast this test, which steps a single frame, so no track ends by itself and
  // starts the next.
  UseShortCatalogue(2.0, 2.0);
  AudioController& audio = Build();
  StepFrame();  // the playlist started track 2
  // A reference to the live list, so the checks below see the players as they are at that moment.
  auto& players = audio.BackgroundMusicAudioSources();
  ASSERT_TRUE(players[1]->IsPlaying());
  audio.PlayBackgroundMusic(Music::BackgroundMusic1);  // a second track on top
  // The index follows the latest track that was really started, even while the older one plays on.
  EXPECT_EQ(audio.PlayingBackgroundMusicIndex(), 0);
  EXPECT_TRUE(players[0]->IsPlaying() && players[1]->IsPlaying());
  audio.PlayBackgroundMusic(Music::BackgroundMusic2);  // already playing: nothing changes
  // The index would have moved to 1 if the request had been taken up.
  EXPECT_EQ(audio.PlayingBackgroundMusicIndex(), 0);
  audio.StopAllBackgroundMusicExcept(Music::BackgroundMusic1);
  EXPECT_TRUE(players[0]->IsPlaying());
  EXPECT_FALSE(players[1]->IsPlaying());
  audio.PlayBackgroundMusicAndStopOthers(Music::BackgroundMusic2);
  EXPECT_FALSE(players[0]->IsPlaying());
  EXPECT_TRUE(players[1]->IsPlaying());
  EXPECT_EQ(audio.PlayingBackgroundMusicIndex(), 1);
  audio.StopBackgroundMusic(Music::BackgroundMusic2);
  // Stopping a track puts the index back to 0, although the first track is not playing either.
  EXPECT_EQ(audio.PlayingBackgroundMusicIndex(), 0);
  EXPECT_FALSE(players[1]->IsPlaying());
  audio.PlayBackgroundMusic(Music::BackgroundMusic2);
  audio.StopAllBackgroundMusic();
  // An index of 0 therefore does not mean that music is heard; ask the players for that.
  EXPECT_EQ(audio.PlayingBackgroundMusicIndex(), 0);
  EXPECT_FALSE(players[0]->IsPlaying() || players[1]->IsPlaying());
}

TEST_F(AudioControllerTest, SecondControllerRemovesItselfAndTheDumpShowsTheFirst) {
  AudioController& audio = Build();
  GameObject& second = GameObject::Create("AudioController2");
  second.AddComponent<AudioController>();
  EXPECT_EQ(AudioController::Instance(), &audio);
  // The second object is marked as destroyed as soon as its controller is added, before another
  // frame runs.
  EXPECT_TRUE(second.IsDestroyed());
  // This frame gets past the guard after the load and also starts the playlist, which the dump
  // below depends on.
  StepFrame();
  audio.PlaySoundEffect(Effect::ButtonClick);
  audio.SetSoundEffectsVolume(0.5f);
  auto dump = Dump::Build()["audio"];
  // Music was left at full volume, 0 dB, while the effects were set to 0.5, which is -16.37 dB.
  EXPECT_EQ(dump["BGMControllerVolume"], 0.0);
  EXPECT_NEAR(dump["SFXControllerVolume"].get<double>(), -16.37, 0.01);
  // Index 1 is the second track, the one the playlist opens with.
  EXPECT_EQ(dump["music"]["index"], 1);
  EXPECT_EQ(dump["music"]["playing"], "BackgroundMusic2");
  EXPECT_EQ(dump["effectPlayers"], 1);
  EXPECT_EQ(dump["effectsPlaying"], 1);
}

// A round as the ears hear it: music all through, two clicks, a coin and a crash. The same
// run without the effects is subtracted, which leaves exactly the effects.
class AudioRoundTest : public AudioControllerTest {
 protected:
  // Plays 360 frames, six seconds, with the output recorded to a file, and returns the samples as
  // floats, left and right in turn. Both runs must step alike, since their results are subtracted
  // sample by sample; the effects are all that differs.
  std::vector<float> RecordRound(bool withEffects) {
    std::string path = ::testing::TempDir() + (withEffects ? "jk-round-fx.wav" : "jk-round-music.wav");
    AudioOutputConfig config;
    config.useDevice = false;
    config.recordPath = path;
    // Recording starts before the controller exists, so the file covers the music from its first
    // sample.
    EXPECT_TRUE(AudioOutput::Instance().Start(config));
    AudioController& audio = Build();
    struct Cue { int frame; Effect effect; };
    const Cue cues[] = {{60, Effect::ButtonClick}, {90, Effect::ButtonClick}, {180, Effect::MissionComplete},
                        {300, Effect::MissionClaim}};
    // Counting from 1 makes a cue's frame the number of frames already played: frame 60 is asked
    // for at 60 / 60 = 1.0 s, frame 300 at 5.0 s.
    for (int f = 1; f <= 360; ++f) {
      StepFrame();
      for (const Cue& c : cues)
        if (withEffects && c.frame == f) audio.PlaySoundEffect(c.effect);
    }
    // The recording has to be finished before it is read back.
    AudioOutput::Instance().Shutdown();
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    std::vector<float> out;
    // An unreadable file gives an empty result, which the size check in the test turns into a
    // failure.
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) return out;
    const int16_t* s = reinterpret_cast<const int16_t*>(data);
    // Samples are 16 bits wide, two bytes each; dividing by 32768 brings them into the range from
    // -1 up to just below 1.
    out.resize(bytes / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = s[i] / 32768.0f;
    // SDL allocated this buffer, so it goes back through SDL once the samples are copied.
    SDL_FreeWAV(data);
    return out;
  }
};

TEST_F(AudioRoundTest, MusicIsHeardThroughoutAndEffectsExactlyWhenPlayed) {
  std::vector<float> fx = RecordRound(true);
  // Ends the first run and starts a new engine inside the same test, so the second recording
  // begins from the same state. GoogleTest's own TearDown then pairs with this SetUp.
  TearDown();
  SetUp();
  std::vector<float> music = RecordRound(false);
  // A frame at 60 Hz holds 44100 / 60 = 735 samples for each of two channels, so the whole round
  // has 529200.
  ASSERT_EQ(fx.size(), 360u * 735u * 2u);
  ASSERT_EQ(music.size(), fx.size());
  // Turns seconds into sample positions. Doubling after the cut to a whole number keeps them even,
  // so a window starts on a left sample: 1.5 s becomes 132300.
  auto window = [](double from, double to) { return std::pair<size_t, size_t>(size_t(from * 44100) * 2, size_t(to * 44100) * 2); };
  for (int second = 1; second < 6; ++second) {
    auto [a, b] = window(second, second + 1);
    EXPECT_GT(testing::Db(testing::Rms(music, a, b)), -35.0) << "music in second " << second;
  }
  std::vector<float> diff(fx.size());
  // The music cancels out just when both runs play it identically; a shift of one sample would
  // leave noise in the quiet spans below.
  for (size_t i = 0; i < fx.size(); ++i) diff[i] = fx[i] - music[i];
  // Effects start one frame after their cue (rendered at the end of the frame that asked).
  struct Span { double from, to; const char* what; };
  const Span heard[] = {{1.0, 1.1, "first click"}, {1.5, 1.6, "second click"}, {3.0, 3.5, "coin"}, {5.0, 5.25, "crash"}};
  for (const Span& s : heard) {
    auto [a, b] = window(s.from, s.to);
    EXPECT_GT(testing::Db(testing::Rms(diff, a, b)), -35.0) << s.what;
  }
  // The spans end 20 ms before the next cue and start well after the last effect has died away.
  const Span quiet[] = {{0.0, 0.98, "before the first click"}, {2.0, 2.98, "between click and coin"}, {4.2, 4.98, "before the crash"}};
  for (const Span& s : quiet) {
    auto [a, b] = window(s.from, s.to);
    // The limit is about three steps of a 16-bit sample (3 / 32768 = 0.00009), or -80 dB, far
    // below the -35 dB asked of the heard spans.
    EXPECT_LT(testing::Rms(diff, a, b), 1e-4) << s.what;
  }
}

}  // namespace
}  // namespace jk
