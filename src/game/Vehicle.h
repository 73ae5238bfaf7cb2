#pragma once
// A car of the crossing: drives its lane, follows a slower car of its lane, obeys stop and
// accelerate, and after a crash brakes and ends the round (or restarts the lesson).
#include <vector>

#include "game/PoolController.h"
#include "game/WorldController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class SpriteRenderer;
struct VehicleData;

class Vehicle : public ComponentOf<Vehicle> {
 public:
  using DrivingDirection = WorldController::DrivingDirection;

  void Setup(const VehicleData& vehicleData, Vector3 spawnPosition, float rotation, DrivingDirection drivingDirection,
             bool showTutorial, bool tapVehicle);
  void StopVehicle();
  void AccelerateVehicle();
  void DisableTutorialImage();
  float VehicleDistanceFromTap(Vector2 tapPosition) const;
  void VehicleCollision();
  void UpdateSmokeColour();
  // From the front sensor on the car's child object.
  void FrontSensorStay(const Collider2D& other);
  void FrontSensorExit(const Collider2D& other);

  bool TutorialVehicle() const { return _tutorialVehicle; }
  float VehicleBaseSpeed() const { return _vehicleBaseSpeed; }
  float SpeedMultiplier() const { return _speedMultiplier; }
  DrivingDirection GetDrivingDirection() const { return _drivingDirection; }
  PoolController::PoolType VehicleType() const { return _vehicleType; }
  float CurrentSpeed() const { return _vehicleCurrentSpeed; }
  bool Stopped() const { return _stopVehicle; }
  bool Accelerating() const { return _accelerateVehicle; }
  bool Following() const { return _matchVehicleInFrontSpeed; }
  // The equipped skin's smoke colours as of the last set-up.
  Color SmokeColor1() const { return _smokeColor1; }
  Color SmokeColor2() const { return _smokeColor2; }
  bool Crashed() const { return _endGame; }

  // Template references, set by the scene builder; copies point at their own children.
  SpriteRenderer* _vehicleSpriteRenderer = nullptr;
  GameObject* _smokeGameObject = nullptr;
  GameObject* _impactGameObject = nullptr;  // sparks and smoke thrown out by a crash
  SpriteRenderer* _tutorialSpriteRenderer = nullptr;
  GameObject* _tutorialTapGameObjectParent = nullptr;
  GameObject* _tutorialSwipeGameObjectParent = nullptr;

 protected:
  void Update() override;
  void OnCollisionEnter2D(const Collider2D& other) override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Move();
  void CrashBranch();

  std::vector<SpriteRenderer*> _damageSpriteRendererArray;
  PoolController::PoolType _vehicleType = PoolController::PoolType::Car;
  DrivingDirection _drivingDirection = DrivingDirection::Up;
  float _vehicleBaseSpeed = 0;
  float _baseSpeedMultiplier = 6;
  float _speedMultiplier = 0;
  float _vehicleCurrentSpeed = 0;
  bool _stopVehicle = false;
  bool _accelerateVehicle = false;
  bool _matchVehicleInFrontSpeed = false;
  bool _resumeDriving = false;
  float _resumeDrivingTimer = 0.2f;
  bool _endGame = false;
  float _endGameTimer = 0.1f;
  bool _tutorialVehicle = false;
  float _tutorialDelayShowSwipeTimer = 10;
  float _tutorialScaleTextTimer = 0, _tutorialScaleTextTimerMax = 1.1f;
  Color _smokeColor1, _smokeColor2;
};

// The trigger that reaches ahead of a car lives on a child object without a Vehicle, so
// scoring and phase zones count each car once; it hands what it feels to its car.
class VehicleFrontSensor : public ComponentOf<VehicleFrontSensor> {
 protected:
  void OnTriggerEnter2D(const Collider2D& other) override;
  void OnTriggerStay2D(const Collider2D& other) override;
  void OnTriggerExit2D(const Collider2D& other) override;
};

}  // namespace jk
