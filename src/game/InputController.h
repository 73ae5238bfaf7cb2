#pragma once
// The first finger's gesture as a command for the nearest car: a tap stops it, a drag along
// its way sends it on, a drag against it stops it.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace jk {

class Camera;
class Vehicle;

class InputController : public ComponentOf<InputController> {
 public:
  static InputController* Instance() { return _instance; }
  void EnableInput() { _inputEnabled = true; }
  void DisableInput() { _inputEnabled = false; }
  void EquipShopItem() {}
  bool InputEnabled() const { return _inputEnabled; }

  Camera* _mainCamera = nullptr;
  float _flickMinDistance = 0.4f;
  float _maxTapDistance = 2.5f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TouchStart();
  void TouchHold();
  void TouchEnd();
  Vector2 ToWorld(Vector2 screen) const;
  void TraceCommand(int command, const Vehicle& car);

  static inline InputController* _instance = nullptr;
  Vector2 _startPos, _tapPos, _endPos, _direction;
  Ref<Vehicle> _closestVehicle;
  int _lastCommand = 0;  // traced once per gesture and command, not every held frame
  float _vehicleTapDistance = std::numeric_limits<float>::infinity();
  float _tempVehicleTapDistance = std::numeric_limits<float>::infinity();
  int _closestVehicleIndex = 0;
  bool _inputEnabled = false;
  bool _enabledOnce = false;
  bool _touchOnUi = false;  // the current gesture began over the UI
};

}  // namespace jk
