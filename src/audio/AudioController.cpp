/*
 * Runs the game's sound: a playlist of music tracks, a pool of one-shot effect players, and
 * loudness set through two mixer parameters. Awake claims the single instance, builds the mixer
 * groups and then makes one player per catalogue track, in that order because the players look
 * their groups up. From then on Update keeps the playlist moving by polling whether the current
 * player still sounds. Effect requests pass the age gate, the catalogue and a short wait after
 * scene load before they reach a player. Volume changes act on the mixer parameters and leave the
 * players alone.
 */
#include "audio/AudioController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/AssetController.h"
#include "audio/AudioAsset.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace jk {

namespace {
// Indexed by the enum's numeric value, so the order here must match the enums in the header. Name
// and the Parse functions use the literal bounds 2 and 3, which have to change along with these
// arrays.
constexpr const char* kMusicNames[] = {"BackgroundMusic1", "BackgroundMusic2"};
constexpr const char* kEffectNames[] = {"ButtonClick", "MissionComplete", "MissionClaim"};
constexpr double kE = 2.718281828459045;

const AudioAsset* Catalogue() {
  AssetController* assets = AssetController::Instance();
  return assets ? assets->AudioAsset() : nullptr;
}
}  // namespace

const char* AudioController::Name(BackgroundMusicType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 2 ? kMusicNames[i] : "Unknown";
}

const char* AudioController::Name(SoundEffectType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 3 ? kEffectNames[i] : "Unknown";
}

// Writes to out only on a match, so a caller's previous value survives an unknown name;
// ReadEditorValues relies on this to keep its default track.
bool AudioController::ParseBackgroundMusicType(std::string_view name, BackgroundMusicType* out) {
  for (int i = 0; i < 2; ++i)
    if (name == kMusicNames[i]) return *out = static_cast<BackgroundMusicType>(i), true;
  return false;
}

bool AudioController::ParseSoundEffectType(std::string_view name, SoundEffectType* out) {
  for (int i = 0; i < 3; ++i)
    if (name == kEffectNames[i]) return *out = static_cast<SoundEffectType>(i), true;
  return false;
}

float AudioController::VolumeToDecibel(float volume) {
  // The power is taken in double and stored as float, so the table's figures come out exactly.
  float gain = static_cast<float>(std::pow(static_cast<double>(volume), kE));
  if (!(gain > 0.0f)) gain = 0.0001f;  // also catches NaN from a negative volume
  // For example, volume 0.5 gives a gain of about 0.152, which is about -16.4 dB.
  return static_cast<float>(20.0 * std::log10(static_cast<double>(gain)));
}

// In the image layout the stored volumes are ignored: music off and effects on gives {0, 1}
// whatever the sliders last held.
AudioController::Volumes AudioController::NormalVolumes(const StoredAudioSettings& s) {
  if (s.ImageLayout) return {s.BackgroundMusicEnabled ? 1.0f : 0.0f, s.SoundEffectsEnabled ? 1.0f : 0.0f};
  return {s.BackgroundMusicVolume, s.SoundEffectsVolume};
}

void AudioController::Awake() {
  // A second controller removes its whole game object and returns before it registers or creates
  // anything; the first one stays in charge.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  ReadEditorValues();
  _audioMixer = &AudioOutput::Instance().Mixer();
  LayOutMixer();
  _audioListener = GetComponent<AudioListener>();
  if (!_audioListener) _audioListener = &gameObject().AddComponent<AudioListener>();
  CreateBackgroundMusicPlayers();
  // The effect players are made as overlapping sounds first need them; their list is not.
  _soundEffectsAudioSourceList.reserve(kMaxSoundEffectPlayers);
  // The callback captures this, so OnDestroy has to unregister the section before the object is
  // gone.
  Dump::RegisterSection("audio", [this](nlohmann::ordered_json& out) {
    nlohmann::ordered_json a;
    float music = 0, effects = 0;
    if (_audioMixer) {
      _audioMixer->GetFloat(kMusicParameter, &music);
      _audioMixer->GetFloat(kEffectsParameter, &effects);
    }
    a["BGMControllerVolume"] = music;
    a["SFXControllerVolume"] = effects;
    nlohmann::ordered_json m;
    m["index"] = _playingBackgroundMusicIndex;
    m["playing"] = nullptr;
    // Asks the players themselves instead of trusting the index, so the dump shows a track as
    // playing only if it really sounds; with none, the field stays null.
    for (size_t i = 0; i < _backgroundMusicAudioSourceList.size(); ++i)
      if (_backgroundMusicAudioSourceList[i]->IsPlaying()) {
        m["playing"] = Name(static_cast<BackgroundMusicType>(i));
        break;
      }
    a["music"] = m;
    a["effectPlayers"] = _soundEffectsAudioSourceList.size();
    a["effectsPlaying"] = SoundEffectsPlaying();
    out["audio"] = a;
  });
}

void AudioController::Start() {
  // Not in Awake: taking a root out of a scene while it is being woken skips its neighbour.
  if (_instance == this) GameObject::DontDestroyOnLoad(gameObject());
}

void AudioController::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here and must not clear the real instance or its
  // dump section.
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("audio");
}

void AudioController::ReadEditorValues() {
  _waitTimeSinceSceneLoad = Settings::GetFloat("AudioController", "_waitTimeSinceSceneLoad", _waitTimeSinceSceneLoad);
  std::string first = Settings::GetString("AudioController", "_firstBackgroundMusicToPlay", Name(_firstBackgroundMusicToPlay));
  if (!ParseBackgroundMusicType(first, &_firstBackgroundMusicToPlay))
    Debug::LogWarning("AudioController: unknown _firstBackgroundMusicToPlay " + first);
}

void AudioController::LayOutMixer() {
  // The mixer asset: groups under the master, each with its exposed parameter.
  nlohmann::json groups = {{"Music", kMusicParameter}, {"SFX", kEffectsParameter}};
  // A Groups object in the settings replaces the default pair entirely; the two are not merged.
  if (const nlohmann::json* mixer = Settings::Find("AudioController", "_audioMixer"))
    if (mixer->is_object() && mixer->contains("Groups") && (*mixer)["Groups"].is_object()) groups = (*mixer)["Groups"];
  for (auto& [name, parameter] : groups.items()) {
    // The mixer belongs to AudioOutput, not to this component, so a group may already exist and is
    // then left as it is.
    if (_audioMixer->FindGroup(name).Valid()) continue;
    _audioMixer->AddGroup(name, _audioMixer->Master(), parameter.is_string() ? parameter.get<std::string>() : "");
  }
}

void AudioController::CreateBackgroundMusicPlayers() {
  const AudioAsset* asset = Catalogue();
  if (!asset) {
    Debug::LogError("AudioController: no AssetController with an audio catalogue; there will be no sound");
    return;
  }
  // A wrong group name only draws a warning here; the effect stays in the catalogue and can still
  // be requested.
  for (auto& [type, d] : asset->SoundEffectDictionary)
    if (!_audioMixer->FindGroup(d.AudioMixerGroup).Valid())
      Debug::LogWarning(std::string("AudioController: ") + Name(type) + " names no mixer group of ours: " + d.AudioMixerGroup);
  // Goes by number instead of iterating the dictionary, so that a player's place in the list
  // equals its enum value; playing, stopping and the playlist all index by that value. The
  // dictionary's keys must therefore run from 0 without gaps.
  for (int i = 0; i < static_cast<int>(asset->BackgroundMusicDictionary.size()); ++i) {
    const BackgroundMusicData& d = asset->BackgroundMusicDictionary.at(static_cast<BackgroundMusicType>(i));
    AudioSource& player = gameObject().AddComponent<AudioSource>();
    player.SetRolloffMode(AudioRolloffMode::Linear);
    // A looping track would never end, and Update would never move on to the next one.
    player.SetLoop(false);
    player.SetClip(d.AudioClip);
    player.SetOutputAudioMixerGroup(_audioMixer->FindGroup(d.AudioMixerGroup));
    player.SetIgnoreListenerVolume(true);
    player.SetPlayOnAwake(false);
    _backgroundMusicAudioSourceList.push_back(&player);
  }
}

void AudioController::Update() {
  // The playlist: when the current track has ended, the next one starts; after the last, the first.
  if (_backgroundMusicAudioSourceList.empty()) return;
  int count = static_cast<int>(_backgroundMusicAudioSourceList.size());
  bool valid = _playingBackgroundMusicIndex >= 0 && _playingBackgroundMusicIndex < count;
  if (valid && _backgroundMusicAudioSourceList[static_cast<size_t>(_playingBackgroundMusicIndex)]->IsPlaying()) return;
  // With two tracks, index 0 moves to 1, and index 1 moves to 2, which is out of range and wraps
  // to 0. If a track fails to start, the next frame finds it silent and tries the one after.
  ++_playingBackgroundMusicIndex;
  if (_playingBackgroundMusicIndex >= 0 && _playingBackgroundMusicIndex < count) {
    PlayBackgroundMusic(static_cast<BackgroundMusicType>(_playingBackgroundMusicIndex));
  } else {
    _playingBackgroundMusicIndex = 0;
    PlayBackgroundMusic(BackgroundMusicType::BackgroundMusic1);
  }
}

void AudioController::PlaySoundEffect(SoundEffectType type) {
  // The callback may be empty, and calling an empty std::function throws, hence the test first.
  if (_surroundings.AgeGateShown && _surroundings.AgeGateShown()) {
    Trace::Event("sound", {{"type", Name(type)}, {"dropped", true}});
    return;
  }
  const AudioAsset* asset = Catalogue();
  // Without a catalogue the iterator is only a value-initialised placeholder, so the check below
  // must test asset before comparing it.
  auto it = asset ? asset->SoundEffectDictionary.find(type) : decltype(asset->SoundEffectDictionary.end()){};
  if (!asset || it == asset->SoundEffectDictionary.end()) {
    Trace::Event("sound", {{"type", Name(type)}, {"dropped", true}});
    return;
  }
  PlayOneShot(type, it->second);
}

// Volume and pitch belong to the player, not to the single shot, so pass only a player that is
// idle; otherwise a sound still playing would change too. The pitch is drawn anew for each shot.
void AudioController::SetUpEffectPlayer(AudioSource& player, const AudioData& d) {
  player.SetVolume(d.Volume);
  player.SetPitch(Random::Range(d.PitchRange.x, d.PitchRange.y));
  player.SetOutputAudioMixerGroup(_audioMixer->FindGroup(d.AudioMixerGroup));
  player.PlayOneShot(d.AudioClip);
}

void AudioController::PlayOneShot(SoundEffectType type, const AudioData& d) {
  bool played = false;
  // Requests made sooner than this after a scene load are dropped, not queued.
  if (Time::TimeSinceLevelLoad() >= _waitTimeSinceSceneLoad) {
    for (AudioSource* player : _soundEffectsAudioSourceList) {
      if (player->IsPlaying()) continue;
      SetUpEffectPlayer(*player, d);
      played = true;
      break;
    }
    // Reached when no existing player is idle. The pool grows by one up to ten; an eleventh
    // overlapping effect is dropped and the ten keep sounding.
    if (!played && static_cast<int>(_soundEffectsAudioSourceList.size()) < kMaxSoundEffectPlayers) {
      AudioSource& player = gameObject().AddComponent<AudioSource>();
      player.SetRolloffMode(AudioRolloffMode::Linear);
      player.SetPlayOnAwake(false);
      SetUpEffectPlayer(player, d);
      _soundEffectsAudioSourceList.push_back(&player);
      played = true;
    }
  }
  Trace::Event("sound", {{"type", Name(type)}, {"dropped", !played}});
}

void AudioController::PlayBackgroundMusic(BackgroundMusicType type) {
  int i = static_cast<int>(type);
  if (i < 0 || i >= static_cast<int>(_backgroundMusicAudioSourceList.size())) return;
  AudioSource* player = _backgroundMusicAudioSourceList[static_cast<size_t>(i)];
  // A track that is already playing is not restarted, and the index stays untouched.
  if (player->IsPlaying()) return;
  _playingBackgroundMusicIndex = i;
  player->Play();
  if (player->IsPlaying()) Trace::Event("music", {{"track", Name(type)}});
}

void AudioController::PlayBackgroundMusicAndStopOthers(BackgroundMusicType type) {
  // Stopping comes first but spares the requested track, so if it is already sounding it carries
  // on without a break.
  StopAllBackgroundMusicExcept(type);
  PlayBackgroundMusic(type);
}

void AudioController::StopBackgroundMusic(BackgroundMusicType type) {
  int i = static_cast<int>(type);
  if (i >= 0 && i < static_cast<int>(_backgroundMusicAudioSourceList.size()))
    _backgroundMusicAudioSourceList[static_cast<size_t>(i)]->Stop();
  _playingBackgroundMusicIndex = 0;
}

void AudioController::StopAllBackgroundMusic() {
  for (AudioSource* player : _backgroundMusicAudioSourceList)
    if (player->IsPlaying()) player->Stop();
  _playingBackgroundMusicIndex = 0;
}

void AudioController::StopAllBackgroundMusicExcept(BackgroundMusicType type) {
  for (size_t i = 0; i < _backgroundMusicAudioSourceList.size(); ++i)
    if (static_cast<int>(i) != static_cast<int>(type) && _backgroundMusicAudioSourceList[i]->IsPlaying())
      _backgroundMusicAudioSourceList[i]->Stop();
}

void AudioController::SetBackgroundMusicVolume(float volume) {
  // The mixer pointer is null until Awake has run; a volume set before that is ignored, not
  // remembered.
  if (_audioMixer) _audioMixer->SetFloat(kMusicParameter, VolumeToDecibel(volume));
}

void AudioController::SetSoundEffectsVolume(float volume) {
  if (_audioMixer) _audioMixer->SetFloat(kEffectsParameter, VolumeToDecibel(volume));
}

// Mutes by taking both parameters to -80 dB. The players keep running, so the playlist still
// advances until SetAudioToNormalValue brings the loudness back.
void AudioController::StopAudio() {
  SetBackgroundMusicVolume(0);
  SetSoundEffectsVolume(0);
}

void AudioController::SetAudioToNormalValue() {
  // With no settings callback the struct's defaults apply: slider layout with both volumes at 1,
  // so both parameters go to 0 dB.
  StoredAudioSettings stored = _surroundings.StoredSettings ? _surroundings.StoredSettings() : StoredAudioSettings{};
  Volumes v = NormalVolumes(stored);
  SetBackgroundMusicVolume(v.Music);
  SetSoundEffectsVolume(v.Effects);
}

int AudioController::SoundEffectsPlaying() const {
  int n = 0;
  for (AudioSource* player : _soundEffectsAudioSourceList) n += player->IsPlaying() ? 1 : 0;
  return n;
}

}  // namespace jk
