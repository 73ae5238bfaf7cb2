/*
 * Keeps one registry alive across scenes and fills its audio catalogue in Awake. A failed load is
 * logged and leaves an empty catalogue, not a null one.
 */
#include "audio/AssetController.h"

#include "audio/AudioAsset.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"

namespace jk {

AssetController::AssetController() = default;

// The loaded catalogue is not copied, since a unique_ptr has one owner; a copy has none until its
// own Awake loads it.
AssetController::AssetController(const AssetController& other)
    : ComponentOf<AssetController>(other),
      _audioAssetPath(other._audioAssetPath),
      _missionAsset(other._missionAsset),
      _shopItemAsset(other._shopItemAsset),
      _vehicleAsset(other._vehicleAsset) {}

// Defined here because unique_ptr needs the complete AudioAsset to delete it, and the header only
// declares that type.
AssetController::~AssetController() = default;

void AssetController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _audioAssetPath = Settings::GetString("AssetController", "_audioAssetPath", _audioAssetPath);
  _audioAsset = std::make_unique<jk::AudioAsset>();
  std::string error, warnings;
  std::string path = !_audioAssetPath.empty() && _audioAssetPath[0] == '/' ? _audioAssetPath
                                                                           : AssetLibrary::Instance().PathOf(_audioAssetPath);
  if (!AudioAsset::LoadFile(path, _audioAsset.get(), &error, &warnings))
    Debug::LogError("AssetController: " + error);
  if (!warnings.empty()) Debug::LogWarning("AssetController: " + warnings);
}

void AssetController::Start() {
  // Moved here, not in Awake: taking a root out of a scene while it is being woken skips its neighbour.
  if (_instance == this) GameObject::DontDestroyOnLoad(gameObject());
}

void AssetController::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the pointer to the first instance.
  if (_instance == this) _instance = nullptr;
}

}  // namespace jk
