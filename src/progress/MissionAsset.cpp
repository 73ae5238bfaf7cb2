#include "progress/MissionAsset.h"

#include <filesystem>
#include <fstream>
#include <limits>

namespace jk {

namespace {

using Json = nlohmann::json;

std::string Describe(const Json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Whole numbers only, and within 32 bits: a target of 1e10 would wrap into a negative one.
bool ReadInt(const Json& entry, const char* member, bool required, int32_t min, int32_t* out, std::string* why) {
  auto it = entry.find(member);
  if (it == entry.end() || it->is_null()) {
    if (required) *why = std::string(member) + ": missing";
    return !required;
  }
  if (!it->is_number_integer()) {
    *why = std::string(member) + ": expected a whole number, got " + Describe(*it);
    return false;
  }
  int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                  ? INT64_MAX
                  : it->get<int64_t>();
  if (v < min || v > std::numeric_limits<int32_t>::max()) {
    *why = std::string(member) + ": must be from " + std::to_string(min) + " to 2147483647, got " + Describe(*it);
    return false;
  }
  *out = static_cast<int32_t>(v);
  return true;
}

bool ReadEntry(const Json& entry, MissionData* d, std::string* why) {
  if (!entry.is_object()) {
    *why = "expected a record, got " + Describe(entry);
    return false;
  }
  if (!ReadInt(entry, "MaxCounter", true, 0, &d->MaxCounter, why)) return false;
  if (auto it = entry.find("Content"); it != entry.end() && !it->is_null()) {
    if (!it->is_string()) {
      *why = "Content: expected a text, got " + Describe(*it);
      return false;
    }
    d->Content = it->get<std::string>();
  }
  if (auto it = entry.find("RewardType"); it != entry.end() && !it->is_null()) {
    std::string t = it->is_string() ? it->get<std::string>() : "";
    if (t == "Coin") d->RewardType = MissionData::MissionRewardType::Coin;
    else if (t == "Custom") d->RewardType = MissionData::MissionRewardType::Custom;
    else {
      *why = "RewardType: expected \"Coin\" or \"Custom\", got " + Describe(*it);
      return false;
    }
  }
  return ReadInt(entry, "RewardAmount", false, 0, &d->RewardAmount, why);
}

}  // namespace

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
  std::map<MissionController::MissionType, MissionData> read;
  for (auto& [key, entry] : dict->items()) {
    auto type = MissionController::TypeByName(key);
    if (!type) return fail("MissionDictionary." + key + ": not a mission name (Mission1 to Mission50)");
    MissionData d;
    std::string why;
    if (!ReadEntry(entry, &d, &why)) return fail("MissionDictionary." + key + "." + why);
    read[*type] = d;
  }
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
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    out->MissionDictionary.clear();
    if (error) *error = name + ": not valid JSON";
    return false;
  }
  return FromJson(doc, name, out, error);
}

}  // namespace jk
