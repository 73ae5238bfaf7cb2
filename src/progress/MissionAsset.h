#pragma once
// The mission table, read from data/mission_asset.json. Entries run from Mission1 without
// gaps; the chain only ever moves to the entry after the current one, so a hole would
// strand the player on the mission before it.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "progress/MissionController.h"
#include "progress/MissionData.h"

namespace jk {

class MissionAsset {
 public:
  std::map<MissionController::MissionType, MissionData> MissionDictionary;

  bool Contains(MissionController::MissionType t) const { return MissionDictionary.count(t) != 0; }
  MissionData* Find(MissionController::MissionType t);
  const MissionData* Find(MissionController::MissionType t) const;

  // All or nothing: on the first bad value *out is left empty and *error names the file,
  // the member and what was wrong with it.
  static bool FromJson(const nlohmann::json& doc, const std::string& fileName, MissionAsset* out, std::string* error);
  static bool LoadFile(const std::string& path, MissionAsset* out, std::string* error);
};

}  // namespace jk
