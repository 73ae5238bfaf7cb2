#pragma once
// A player on a scene object: one voice of the game's mixer with a clip, volume, pitch,
// loop and an output group. 2D only; the roll-off settings are kept for scenes that set
// them, a flat mix never reads them.
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace jk {

class AudioClip;

enum class AudioRolloffMode : int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // a copy gets its own voice
  ~AudioSource() override;

  const AudioClip* Clip() const { return _clip; }
  void SetClip(const AudioClip* clip) { _clip = clip; }
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  bool IgnoreListenerVolume() const { return _ignoreListenerVolume; }
  void SetIgnoreListenerVolume(bool ignore);
  AudioMixerGroup OutputAudioMixerGroup() const { return _output; }
  void SetOutputAudioMixerGroup(AudioMixerGroup group);
  AudioRolloffMode RolloffMode() const { return _rolloffMode; }
  void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
  float MinDistance() const { return _minDistance; }
  void SetMinDistance(float d) { _minDistance = d; }
  float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float d) { _maxDistance = d; }

  // Plays Clip() from the start (again, if it was playing).
  void Play();
  // Plays clip once at volume × volumeScale without changing Clip(). One voice a source:
  // a one-shot on a busy source replaces what it played.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  void Stop();
  bool IsPlaying() const;

  int Voice() const { return _voice; }  // -1 when the mixer had none left

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Claim();
  void Release();
  void PushSettings();

  AudioMixer* _mixer = nullptr;
  int _voice = -1;
  const AudioClip* _clip = nullptr;
  float _volume = 1.0f;
  float _oneShotScale = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playingOneShot = false;
  bool _playOnAwake = false;
  bool _ignoreListenerVolume = false;
  AudioMixerGroup _output;
  AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
  float _minDistance = 1.0f;
  float _maxDistance = 500.0f;
};

}  // namespace jk
