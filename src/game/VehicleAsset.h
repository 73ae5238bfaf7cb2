#pragma once
// The vehicle catalogue, read from the data folder.
#include <map>
#include <string>

#include "game/PoolController.h"
#include "game/WorldController.h"

namespace jk {

struct Sprite;

struct VehicleData {
  PoolController::PoolType VehicleType = PoolController::PoolType::Car;
  jk::Sprite* Sprite = nullptr;
  jk::Sprite* DamageSprite = nullptr;
  float BaseSpeed = 1;
};

class VehicleAsset {
 public:
  static VehicleAsset& Instance();
  // Reads data/vehicle_asset.json under the assets folder.
  bool Load(const std::string& assetsDir, std::string* error);
  std::map<WorldController::VehicleType, VehicleData> VehicleDictionary;
};

}  // namespace jk
