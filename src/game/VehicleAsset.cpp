/*
 * Turns the vehicle JSON in the data folder into the catalogue that the spawner looks cars up in.
 * Loading walks a fixed table of names, so a name outside that table is ignored and one the data
 * lacks gets no entry. The old catalogue is dropped first, so a failed read leaves it empty.
 */
#include "game/VehicleAsset.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/Texture.h"

namespace jk {

namespace {

bool ReadJson(const std::string& path, nlohmann::json* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  *out = nlohmann::json::parse(in, nullptr, false);
  // With exceptions turned off, a parse failure shows up as a discarded value.
  if (out->is_discarded()) {
    if (error) *error = "bad JSON in " + path;
    return false;
  }
  return true;
}

// The index here is cast to the enum key, so both must keep the same order: Car_Police, at index
// 8, is stored under value 8.
constexpr const char* kVehicleTypes[] = {"Car_Red", "Car_Blue", "Car_Green", "Car_Yellow", "Car_Purple",
                                         "Truck_Red", "Truck_Blue", "Truck_Green", "Car_Police"};
constexpr const char* kPoolTypes[] = {"Text", "Coin", "Car", "Truck", "Police", "Civilian", "CarCoin"};

}  // namespace

VehicleAsset& VehicleAsset::Instance() {
  static VehicleAsset asset;
  return asset;
}

bool VehicleAsset::Load(const std::string& assetsDir, std::string* error) {
  VehicleDictionary.clear();
  nlohmann::json doc;
  if (!ReadJson(assetsDir + "/data/vehicle_asset.json", &doc, error)) return false;
  const auto& dict = doc["VehicleDictionary"];
  for (int i = 0; i < 9; ++i) {
    auto it = dict.find(kVehicleTypes[i]);
    if (it == dict.end()) continue;
    VehicleData data;
    std::string pool = it->value("VehicleType", std::string("Car"));
    // An unknown pool name matches nothing and leaves the default, Car.
    for (int p = 0; p < 7; ++p)
      if (pool == kPoolTypes[p]) data.VehicleType = static_cast<PoolController::PoolType>(p);
    data.BaseSpeed = it->value("BaseSpeed", 1.0f);
    // World art: 32 SVG px per unit, rasterised at 2x for a crisp phone screen.
    if (auto s = it->find("Sprite"); s != it->end() && s->is_string())
      data.Sprite = AssetLibrary::Instance().GetSprite(s->get<std::string>(), 2.0f, 32.0f);
    if (auto s = it->find("DamageSprite"); s != it->end() && s->is_string())
      data.DamageSprite = AssetLibrary::Instance().GetSprite(s->get<std::string>(), 2.0f, 32.0f);
    VehicleDictionary[static_cast<WorldController::VehicleType>(i)] = data;
  }
  return true;
}

}  // namespace jk
