#pragma once
// Background music as a looping playlist and sound effects through a small pool of
// players; loudness through two decibel parameters of the mixer.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace jk {

class AudioListener;
class AudioMixer;
class AudioSource;
struct AudioData;

class AudioController : public ComponentOf<AudioController> {
 public:
  enum class BackgroundMusicType : int32_t { BackgroundMusic1 = 0, BackgroundMusic2 = 1 };
  enum class SoundEffectType : int32_t { ButtonClick = 0, MissionComplete = 1, MissionClaim = 2 };

  static constexpr int kMaxSoundEffectPlayers = 10;
  static constexpr const char* kMusicParameter = "BGMControllerVolume";
  static constexpr const char* kEffectsParameter = "SFXControllerVolume";

  // The stored switches and volumes, and which options layout shows them.
  struct StoredAudioSettings {
    bool ImageLayout = false;  // UIOptions.UIOptionsType.Image: on/off buttons instead of sliders
    bool BackgroundMusicEnabled = true;
    bool SoundEffectsEnabled = true;
    float BackgroundMusicVolume = 1.0f;
    float SoundEffectsVolume = 1.0f;
  };
  // What the controller asks the screens and the save record; tests put their own in.
  struct Surroundings {
    std::function<bool()> AgeGateShown;
    std::function<StoredAudioSettings()> StoredSettings;
  };
  static Surroundings DefaultSurroundings();

  static AudioController* Instance() { return _instance; }

  static const char* Name(BackgroundMusicType type);
  static const char* Name(SoundEffectType type);
  static bool ParseBackgroundMusicType(std::string_view name, BackgroundMusicType* out);
  static bool ParseSoundEffectType(std::string_view name, SoundEffectType* out);
  // gain = volume^e (floored at 0.0001), then 20·log10: 1 → 0 dB, 0 → −80 dB.
  static float VolumeToDecibel(float volume);
  struct Volumes {
    float Music, Effects;
  };
  static Volumes NormalVolumes(const StoredAudioSettings& stored);

  BackgroundMusicType FirstBackgroundMusicToPlay() const { return _firstBackgroundMusicToPlay; }

  void PlaySoundEffect(SoundEffectType type);
  void PlayBackgroundMusic(BackgroundMusicType type);
  void PlayBackgroundMusicAndStopOthers(BackgroundMusicType type);
  void StopBackgroundMusic(BackgroundMusicType type);
  void StopAllBackgroundMusic();
  void StopAllBackgroundMusicExcept(BackgroundMusicType type);
  void SetBackgroundMusicVolume(float volume);
  void SetSoundEffectsVolume(float volume);
  void StopAudio();
  void SetAudioToNormalValue();

  // Read-outs for the dump, tests and the debug tools.
  int PlayingBackgroundMusicIndex() const { return _playingBackgroundMusicIndex; }
  const std::vector<AudioSource*>& BackgroundMusicAudioSources() const { return _backgroundMusicAudioSourceList; }
  const std::vector<AudioSource*>& SoundEffectsAudioSources() const { return _soundEffectsAudioSourceList; }
  int SoundEffectsPlaying() const;
  AudioMixer* Mixer() const { return _audioMixer; }
  void SetSurroundings(Surroundings surroundings) { _surroundings = std::move(surroundings); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadEditorValues();
  void LayOutMixer();
  void CreateBackgroundMusicPlayers();
  void PlayOneShot(SoundEffectType type, const AudioData& d);
  void SetUpEffectPlayer(AudioSource& player, const AudioData& d);

  static inline AudioController* _instance = nullptr;

  float _waitTimeSinceSceneLoad = 0.01f;
  AudioListener* _audioListener = nullptr;
  AudioMixer* _audioMixer = nullptr;
  BackgroundMusicType _firstBackgroundMusicToPlay = BackgroundMusicType::BackgroundMusic1;
  int32_t _playingBackgroundMusicIndex = 0;
  std::vector<AudioSource*> _backgroundMusicAudioSourceList;
  std::vector<AudioSource*> _soundEffectsAudioSourceList;
  Surroundings _surroundings = DefaultSurroundings();
};

}  // namespace jk
