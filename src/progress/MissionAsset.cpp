/*
 * Loads the mission table from JSON and accepts it only as a whole. LoadFile parses the file and
 * hands the document to FromJson, which checks each record through ReadEntry and then that the
 * missions form an unbroken chain. A failure leaves the asset empty and returns false, with the
 * reason in error if the caller passed one.
 */
#include "progress/MissionAsset.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/DataFields.h"

namespace jk {

namespace {

using Json = nlohmann::json;

using Kind = DataField::Kind;

// Only the target is needed to play a mission; the text and reward take their defaults.
const std::vector<DataField> kMissionFields = {{"MaxCounter", Kind::Integer, true, {}, 0},
                                             {"Content", Kind::String, false},
                                             {"RewardType", Kind::Enum, false, {"Coin", "Custom"}},
                                             {"RewardAmount", Kind::Integer, false, {}, 0}};

// Writes to d only after the whole record has passed. On failure why holds the reason, which
// FromJson prefixes with the mission's key.
bool ReadEntry(const Json& entry, MissionData* d, std::string* why) {
  if (!entry.is_object()) {
    *why = "expected a record, got " + DescribeJson(entry);
    return false;
  }
  for (const DataField& f : kMissionFields)
    if (*why = CheckDataField(f, entry, ""); !why->empty()) return false;
  // Indexed without a lookup because the loop above has checked it; a const JSON object must not
  // be indexed by a missing key.
  d->MaxCounter = entry["MaxCounter"].get<int32_t>();
  // An absent or null field keeps the default in MissionData; calling get on null would throw.
  if (auto it = entry.find("Content"); it != entry.end() && !it->is_null()) d->Content = it->get<std::string>();
  if (auto it = entry.find("RewardType"); it != entry.end() && !it->is_null())
    d->RewardType = *it == "Custom" ? MissionData::MissionRewardType::Custom : MissionData::MissionRewardType::Coin;
  if (auto it = entry.find("RewardAmount"); it != entry.end() && !it->is_null()) d->RewardAmount = it->get<int32_t>();
  return true;
}

}  // namespace

// Null when the table lacks the mission. Loading into this asset again clears the map, so a
// pointer must not be kept across it.
MissionData* MissionAsset::Find(MissionController::MissionType t) {
  auto it = MissionDictionary.find(t);
  return it == MissionDictionary.end() ? nullptr : &it->second;
}

const MissionData* MissionAsset::Find(MissionController::MissionType t) const {
  auto it = MissionDictionary.find(t);
  return it == MissionDictionary.end() ? nullptr : &it->second;
}

bool MissionAsset::FromJson(const Json& doc, const std::string& fileName, MissionAsset* out, std::string* error) {
  out->MissionDictionary.clear();
  auto fail = [&](const std::string& what) {
    out->MissionDictionary.clear();
    if (error) *error = fileName + ": " + what;
    return false;
  };
  if (!doc.is_object()) return fail("expected a record with MissionDictionary");
  auto dict = doc.find("MissionDictionary");
  if (dict == doc.end() || !dict->is_object()) return fail("MissionDictionary: missing or not a record");
  // Filled aside, so out never holds part of a table.
  std::map<MissionController::MissionType, MissionData> read;
  for (auto& [key, entry] : dict->items()) {
    auto type = MissionController::TypeByName(key);
    if (!type) return fail("MissionDictionary." + key + ": not a mission name (Mission1 to Mission50)");
    MissionData d;
    std::string why;
    if (!ReadEntry(entry, &d, &why)) return fail("MissionDictionary." + key + "." + why);
    read[*type] = d;
  }
  // The map runs in type order, so the first mismatch is the first gap: with types 0, 1 and 3,
  // expected is 2 at the third entry and the error names the mission of type 2. An empty
  // dictionary passes.
  int expected = 0;
  for (auto& [type, d] : read) {
    if (static_cast<int>(type) != expected)
      return fail("MissionDictionary." + MissionController::Name(static_cast<MissionController::MissionType>(expected)) +
                  ": missing (the chain must run from Mission1 without gaps)");
    ++expected;
  }
  out->MissionDictionary = std::move(read);
  return true;
}

bool MissionAsset::LoadFile(const std::string& path, MissionAsset* out, std::string* error) {
  std::string name = std::filesystem::path(path).filename().string();
  std::ifstream in(path);
  if (!in) {
    out->MissionDictionary.clear();
    if (error) *error = path + ": cannot be read";
    return false;
  }
  // With exceptions turned off, malformed text comes back as a discarded value.
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    out->MissionDictionary.clear();
    if (error) *error = name + ": not valid JSON";
    return false;
  }
  return FromJson(doc, name, out, error);
}

}  // namespace jk
