#pragma once
// The registry of the game's data assets. It reads the audio catalogue itself; the
// vehicle, mission and skin catalogues are read by the code that defines them and handed
// in with the setters, so this header stays free of their types.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace jk {

struct AudioAsset;
class VehicleAsset;
class MissionAsset;
class ShopItemAsset;

class AssetController : public ComponentOf<AssetController> {
 public:
  AssetController();
  AssetController(const AssetController& other);
  ~AssetController() override;

  static AssetController* Instance() { return _instance; }

  const jk::AudioAsset* AudioAsset() const { return _audioAsset.get(); }
  const jk::MissionAsset* MissionAsset() const { return _missionAsset; }
  const jk::ShopItemAsset* ShopItemAsset() const { return _shopItemAsset; }
  const jk::VehicleAsset* VehicleAsset() const { return _vehicleAsset; }
  // The catalogue must outlive the run; the registry does not own it.
  void SetMissionAsset(const jk::MissionAsset* asset) { _missionAsset = asset; }
  void SetShopItemAsset(const jk::ShopItemAsset* asset) { _shopItemAsset = asset; }
  void SetVehicleAsset(const jk::VehicleAsset* asset) { _vehicleAsset = asset; }

  // The file the audio catalogue is read from, relative to the assets folder.
  std::string _audioAssetPath = "data/audio_asset.json";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline AssetController* _instance = nullptr;
  std::unique_ptr<jk::AudioAsset> _audioAsset;
  const jk::MissionAsset* _missionAsset = nullptr;
  const jk::ShopItemAsset* _shopItemAsset = nullptr;
  const jk::VehicleAsset* _vehicleAsset = nullptr;
  // The sprite asset (EnemySprite) and the project documentation asset are editor-side
  // only: nothing reads them while the game runs, so they have no slot here.
};

}  // namespace jk
