/*
 * Reads the audio catalogue from JSON into two maps keyed by track and effect type. LoadFile
 * parses the file and passes the document to FromJson, which hands each entry to ReadData.
 * Problems inside an entry become warnings, gathered one per line, and loading goes on; only an
 * unreadable file, invalid JSON or a document that is no object makes it fail.
 */
#include "audio/AudioAsset.h"

#include <fstream>

#include "platform/audio/AudioClip.h"

namespace jk {

namespace {

void Warn(std::string* warnings, const std::string& text) {
  if (!warnings) return;
  if (!warnings->empty()) *warnings += "\n";
  *warnings += text;
}

// Fields that are absent or of the wrong type keep the defaults already in d. The result is false
// only when the entry is no object: one without a usable clip is still kept, with a null
// AudioClip, so it leaves no gap in the track numbers.
bool ReadData(const nlohmann::json& j, const std::string& where, AudioData* d, std::string* warnings, bool loadClips) {
  if (!j.is_object()) {
    Warn(warnings, where + ": not an object");
    return false;
  }
  if (auto it = j.find("AudioClip"); it != j.end() && it->is_string()) d->ClipPath = it->get<std::string>();
  if (auto it = j.find("Volume"); it != j.end() && it->is_number()) d->Volume = it->get<float>();
  if (auto it = j.find("PitchRange"); it != j.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
      d->PitchRange = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else Warn(warnings, where + ".PitchRange: expected [x, y], keeping (1, 1)");
  }
  if (auto it = j.find("AudioMixerGroup"); it != j.end() && it->is_string()) d->AudioMixerGroup = it->get<std::string>();
  if (d->ClipPath.empty()) Warn(warnings, where + ": no AudioClip");
  else if (loadClips && !(d->AudioClip = AudioClips::Load(d->ClipPath))) Warn(warnings, where + ": cannot load " + d->ClipPath);
  return true;
}

}  // namespace

bool AudioAsset::FromJson(const nlohmann::json& doc, AudioAsset* out, std::string* error, std::string* warnings,
                          bool loadClips) {
  // Tested before *out is reset, so a refused document leaves the caller's catalogue as it was.
  if (!doc.is_object()) {
    if (error) *error = "the audio catalogue is not an object";
    return false;
  }
  *out = AudioAsset{};
  if (auto it = doc.find("BackgroundMusicDictionary"); it != doc.end() && it->is_object()) {
    for (auto& [key, value] : it->items()) {
      AudioController::BackgroundMusicType type;
      if (!AudioController::ParseBackgroundMusicType(key, &type)) {
        Warn(warnings, "BackgroundMusicDictionary: unknown track " + key);
        continue;
      }
      BackgroundMusicData d;
      if (ReadData(value, "BackgroundMusicDictionary." + key, &d, warnings, loadClips))
        out->BackgroundMusicDictionary[type] = d;
    }
  }
  // The playlist walks 0, 1, 2 …: a gap would end it early, so everything after one is dropped.
  int expected = 0;
  // The map is sorted by track number, so one pass finds the first gap. With tracks 0, 1 and 3,
  // expected is 2 when the iterator reaches 3: the warning names track 2, and 3 and all after it
  // are erased.
  for (auto it = out->BackgroundMusicDictionary.begin(); it != out->BackgroundMusicDictionary.end(); ++expected) {
    if (static_cast<int>(it->first) == expected) {
      ++it;
      continue;
    }
    // Must come before the break below, which ends the loop because erase has made the iterator
    // invalid.
    Warn(warnings, "BackgroundMusicDictionary: no track " + std::to_string(expected) + ", later tracks are left out");
    out->BackgroundMusicDictionary.erase(it, out->BackgroundMusicDictionary.end());
    break;
  }
  if (auto it = doc.find("SoundEffectDictionary"); it != doc.end() && it->is_object()) {
    for (auto& [key, value] : it->items()) {
      AudioController::SoundEffectType type;
      if (!AudioController::ParseSoundEffectType(key, &type)) {
        Warn(warnings, "SoundEffectDictionary: unknown effect " + key);
        continue;
      }
      SoundEffectData d;
      if (ReadData(value, "SoundEffectDictionary." + key, &d, warnings, loadClips)) out->SoundEffectDictionary[type] = d;
    }
  }
  return true;
}

bool AudioAsset::LoadFile(const std::string& path, AudioAsset* out, std::string* error, std::string* warnings) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  // The false turns exceptions off, so bad JSON comes back as a discarded value to test for.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = path + " is not valid JSON";
    return false;
  }
  return FromJson(doc, out, error, warnings);
}

}  // namespace jk
