/*
 * Ties a scene component to one voice of the shared mixer. The voice is claimed on waking, or on a
 * later play if none was free, and kept until destruction. Setters store their value even without
 * a voice, and claiming one pushes the stored values to it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace jk {

AudioSource::AudioSource(const AudioSource& other) : ComponentOf<AudioSource>(other) {
  _mixer = nullptr;
  _voice = -1;
  _playingOneShot = false;
}

AudioSource::~AudioSource() { Release(); }

void AudioSource::Awake() { Claim(); }

void AudioSource::Claim() {
  if (_voice >= 0) return;
  _mixer = &AudioOutput::Instance().Mixer();
  _voice = _mixer->AcquireVoice();
  if (_voice < 0) {
    Log::Warning("AudioSource: the mixer has no free voice for " + gameObject().Name());
    return;
  }
  // A group index has meaning only within its own mixer, so an unset or foreign group falls back
  // to Master.
  if (!_output.Valid() || _output.mixer != _mixer) _output = _mixer->Master();
  PushSettings();
  // The voice is already set here, so Play does not come back into Claim.
  if (_playOnAwake) Play();
}

void AudioSource::Release() {
  if (_mixer && _voice >= 0) _mixer->ReleaseVoice(_voice);
  _voice = -1;
  _mixer = nullptr;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

// A one-shot at volume 0.5 and scale 0.5 gets gain 0.25, and its loop flag is held off so that it
// can end.
void AudioSource::PushSettings() {
  if (_voice < 0) return;
  _mixer->SetVoiceGain(_voice, _volume * (_playingOneShot ? _oneShotScale : 1.0f));
  _mixer->SetVoicePitch(_voice, _pitch);
  _mixer->SetVoiceLoop(_voice, _loop && !_playingOneShot);
  _mixer->SetVoiceIgnoresListener(_voice, _ignoreListenerVolume);
  _mixer->SetVoiceGroup(_voice, _output);
}

void AudioSource::SetVolume(float volume) {
  // NaN is tested first because clamp would let it through.
  _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  _pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  PushSettings();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
  _ignoreListenerVolume = ignore;
  PushSettings();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
  _output = group;
  PushSettings();
}

void AudioSource::Play() {
  if (_voice < 0) Claim();
  if (_voice < 0 || !IsActiveAndEnabled()) return;
  _playingOneShot = false;
  // Pushed before the start, to clear the scale and loop override a one-shot left on the voice.
  PushSettings();
  _mixer->PlayVoice(_voice, _clip);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (_voice < 0) Claim();
  if (_voice < 0 || !clip || !IsActiveAndEnabled()) return;
  _playingOneShot = true;
  // No upper limit: scale 2 at full volume gives gain 2.
  _oneShotScale = std::max(0.0f, volumeScale);
  PushSettings();
  _mixer->PlayVoice(_voice, clip);
}

void AudioSource::Stop() {
  if (_voice >= 0) _mixer->StopVoice(_voice);
}

bool AudioSource::IsPlaying() const { return _voice >= 0 && _mixer->IsVoicePlaying(_voice); }

}  // namespace jk
