#include "app/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Settings.h"

namespace jk {

namespace {

using Json = nlohmann::json;

enum class Kind { Number, Integer, String, Bool, Color, HexColor, Asset, Enum, Vector, Any };

struct Field {
  const char* name;
  Kind kind;
  bool required = true;
  std::vector<std::string> values = {};  // Enum members, or nothing
  double min = -1e300;
  int length = 0;  // Vector: the number of components
};

// One catalogue: a top-level member holding a map of entries, each entry a record.
struct Table {
  const char* member;
  std::vector<std::string> keys;  // allowed entry names; empty = any, see keyPrefix
  const char* keyPrefix;          // entry names must start with this, when keys is empty
  std::vector<Field> fields;
};

struct FileSchema {
  const char* file;
  std::vector<Table> tables;
};

const std::vector<std::string> kVehicleTypes = {"Car_Red",   "Car_Blue",   "Car_Green",   "Car_Yellow", "Car_Purple",
                                                "Truck_Red", "Truck_Blue", "Truck_Green", "Car_Police"};
const std::vector<std::string> kPoolTypes = {"Text", "Coin", "Car", "Truck", "Police", "Civilian", "CarCoin"};

std::vector<FileSchema> Schemas() {
  std::vector<Field> audio = {{"AudioClip", Kind::Asset}, {"Volume", Kind::Number, true, {}, 0},
                              {"PitchRange", Kind::Vector, false, {}, 0, 2},
                              {"AudioMixerGroup", Kind::Enum, false, {"Music", "SFX", "Master"}}};
  return {
      {"vehicle_asset.json",
       {{"VehicleDictionary", kVehicleTypes, "",
         {{"VehicleType", Kind::Enum, true, kPoolTypes}, {"Sprite", Kind::Asset}, {"BaseSpeed", Kind::Number, true, {}, 0},
          {"DamageSprite", Kind::Asset, false}}}}},
      {"mission_asset.json",
       {{"MissionDictionary", {}, "Mission",
         {{"MaxCounter", Kind::Integer, true, {}, 0}, {"Content", Kind::String}, {"RewardType", Kind::Enum, true, {"Coin", "Custom"}},
          {"RewardAmount", Kind::Integer, true, {}, 0}}}}},
      {"shop_item_asset.json",
       {{"ShopItemDictionary", {}, "ShopItem",
         {{"Title", Kind::String}, {"Sprite", Kind::Asset}, {"Price", Kind::Integer, true, {}, 0},
          {"GameObjectPosition", Kind::Vector, false, {}, -1e300, 3}, {"Color1", Kind::HexColor}, {"Color2", Kind::HexColor}}}}},
      {"audio_asset.json",
       {{"BackgroundMusicDictionary", {}, "BackgroundMusic", audio},
        {"SoundEffectDictionary", {"ButtonClick", "MissionComplete", "MissionClaim"}, "", audio}}},
  };
}

std::string Describe(const Json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

void CheckField(const Field& f, const Json& entry, const std::string& where, const std::string& assetsDir,
                std::vector<std::string>* out) {
  auto it = entry.find(f.name);
  std::string at = where + "." + f.name + ": ";
  if (it == entry.end() || it->is_null()) {
    if (f.required) out->push_back(at + "missing");
    return;
  }
  const Json& v = *it;
  auto fail = [&](const std::string& why) { out->push_back(at + why + ", got " + Describe(v)); };
  switch (f.kind) {
    case Kind::Number:
      if (!v.is_number()) return fail("expected a number");
      if (v.get<double>() < f.min) return fail("must be at least " + std::to_string(static_cast<long long>(f.min)));
      break;
    case Kind::Integer:
      if (!v.is_number_integer()) return fail("expected a whole number");
      if (v.get<double>() < f.min) return fail("must be at least " + std::to_string(static_cast<long long>(f.min)));
      break;
    case Kind::String:
      if (!v.is_string()) return fail("expected a text");
      break;
    case Kind::Bool:
      if (!v.is_boolean()) return fail("expected true or false");
      break;
    case Kind::Color: {
      Color c;
      if (!v.is_string() || !ParseHexColor(v.get<std::string>(), &c)) return fail("expected a colour \"#RRGGBBAA\"");
      break;
    }
    case Kind::HexColor: {
      Color c;
      if (!v.is_string() || v.get<std::string>().size() != 8 || !ParseHexColor(v.get<std::string>(), &c))
        return fail("expected eight hex digits RRGGBBAA");
      break;
    }
    case Kind::Asset: {
      if (!v.is_string()) return fail("expected a file under the assets folder");
      std::string rel = v.get<std::string>();
      std::error_code ec;
      if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/'))
        return fail("must be a path inside the assets folder");
      if (!std::filesystem::exists(assetsDir + "/" + rel, ec)) return fail("no such file");
      break;
    }
    case Kind::Enum:
      if (!v.is_string() || std::find(f.values.begin(), f.values.end(), v.get<std::string>()) == f.values.end()) {
        std::string list;
        for (auto& s : f.values) list += (list.empty() ? "" : ", ") + s;
        return fail("expected one of " + list);
      }
      break;
    case Kind::Vector:
      if (!v.is_array() || static_cast<int>(v.size()) != f.length ||
          !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); }))
        return fail("expected " + std::to_string(f.length) + " numbers");
      break;
    case Kind::Any: break;
  }
}

}  // namespace

std::vector<std::string> CheckDataFiles(const std::string& assetsDir) {
  std::vector<std::string> out;
  for (const FileSchema& schema : Schemas()) {
    std::string rel = std::string("data/") + schema.file;
    std::ifstream in(assetsDir + "/" + rel, std::ios::binary);
    if (!in) {
      out.push_back(rel + ": missing");
      continue;
    }
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      out.push_back(rel + ": not a JSON object");
      continue;
    }
    for (const Table& t : schema.tables) {
      auto table = doc.find(t.member);
      if (table == doc.end() || !table->is_object()) {
        out.push_back(rel + ": " + t.member + ": expected an object of entries");
        continue;
      }
      for (auto& [key, entry] : table->items()) {
        std::string where = rel + ": " + t.member + "." + key;
        bool known = t.keys.empty() ? key.rfind(t.keyPrefix, 0) == 0
                                    : std::find(t.keys.begin(), t.keys.end(), key) != t.keys.end();
        if (!known) {
          out.push_back(where + ": unknown entry name");
          continue;
        }
        if (!entry.is_object()) {
          out.push_back(where + ": expected an object");
          continue;
        }
        for (const Field& f : t.fields) CheckField(f, entry, where, assetsDir, &out);
      }
    }
  }
  return out;
}

}  // namespace jk
