#pragma once
// The audio catalogue: which clip each track and effect plays, how loud, at what pitch
// and through which mixer group. Read from data/audio_asset.json.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/AudioController.h"
#include "platform/core/Math.h"

namespace jk {

class AudioClip;

// BackgroundMusicData and SoundEffectData have the same fields.
struct AudioData {
  const jk::AudioClip* AudioClip = nullptr;  // null when the file could not be read
  float Volume = 1.0f;
  Vector2 PitchRange{1.0f, 1.0f};
  std::string AudioMixerGroup;  // a group of the controller's mixer, by name
  std::string ClipPath;         // as the catalogue names it, for messages
};
using BackgroundMusicData = AudioData;
using SoundEffectData = AudioData;

struct AudioAsset {
  std::map<AudioController::BackgroundMusicType, BackgroundMusicData> BackgroundMusicDictionary;
  std::map<AudioController::SoundEffectType, SoundEffectData> SoundEffectDictionary;

  // Fills the catalogue; clips load through the clip store unless loadClips is false.
  // Bad entries are skipped with a message in *warnings; false only for a document of the wrong shape.
  static bool FromJson(const nlohmann::json& doc, AudioAsset* out, std::string* error,
                       std::string* warnings = nullptr, bool loadClips = true);
  static bool LoadFile(const std::string& path, AudioAsset* out, std::string* error, std::string* warnings = nullptr);
};

}  // namespace jk
