/*
 * Compares four JSON catalogues with a built-in schema and gathers a line of text for each
 * mismatch. Schemas() describes every file as tables, the entry names a table accepts and the
 * fields its entries are checked for; CheckDataFiles walks files, then tables, entries and fields.
 * A failure at one level is reported and skips only what lies beneath it, so one run can list
 * problems from several files. An empty result means that no check failed.
 */
#include "app/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/DataFields.h"

namespace jk {

namespace {

using Json = nlohmann::json;

using Field = DataField;
using Kind = DataField::Kind;

// One catalogue: a top-level member holding a map of entries, each entry a record.
struct Table {
  const char* member;
  std::vector<std::string> keys;  // allowed entry names; empty = any, see keyPrefix
  const char* keyPrefix;          // entry names must start with this, when keys is empty
  std::vector<Field> fields;
};

// The file name is relative to the data folder; CheckDataFiles puts "data/" in front.
struct FileSchema {
  const char* file;
  std::vector<Table> tables;
};

// The only keys accepted in VehicleDictionary, compared whole and with case. The list rules out
// other names but does not demand that each of these be present.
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
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // reports together with valid JSON whose top level is, say, an array.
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
        // rfind from position 0 can match only at the start: with the prefix "Mission", "Mission3"
        // passes and "OldMission" does not.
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
        // Goes by the schema's fields, not by the entry's members. An empty answer means the field
        // passed.
        for (const Field& f : t.fields)
          if (std::string why = CheckDataField(f, entry, assetsDir); !why.empty()) out.push_back(where + "." + why);
      }
    }
  }
  return out;
}

}  // namespace jk
