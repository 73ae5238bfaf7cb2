/*
 * Turns the first finger's touch into stop and accelerate calls on one car. Each frame Update
 * filters the touch and hands it on by phase: the start picks the nearest car, holding compares
 * the drag with that car's right axis, and lifting decides whether it was a tap. These steps share
 * the world-space start and end points and the picked car, so a gesture has to pass through its
 * start first.
 */
#include "game/InputController.h"

#include "game/Vehicle.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace jk {

void InputController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void InputController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// Input switches on at the first enable only; a later disable and enable keeps whatever
// EnableInput or DisableInput last set.
void InputController::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  _inputEnabled = true;
}

void InputController::Update() {
  WorldController* world = WorldController::Instance();
  if (!world || !world->GamePlaying() || !_inputEnabled || Input::TouchCount() == 0) return;
  const Touch& touch = Input::GetTouch(0);  // further fingers are ignored
  if (touch.phase == TouchPhase::Began) {
    // A finger that lands on the HUD (the pause button) is the UI's for its whole gesture;
    // it must not reach the car the gesture before it picked either.
    EventSystem* ui = EventSystem::Current();
    _touchOnUi = ui && ui->IsPointerOverGameObject(touch.fingerId);
  }
  if (_touchOnUi) return;
  switch (touch.phase) {
    case TouchPhase::Began:
      _startPos = touch.position;
      TouchStart();
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      _tapPos = touch.position;
      TouchHold();
      break;
    case TouchPhase::Ended:
      TouchEnd();
      break;
    case TouchPhase::Canceled:
      break;
  }
}

Vector2 InputController::ToWorld(Vector2 screen) const {
  Camera* cam = _mainCamera ? _mainCamera : Camera::Main();
  if (!cam) return screen;
  // The depth is the camera's z negated: a camera at z -10 asks for the point 10 units ahead, on
  // the z = 0 plane.
  return cam->ScreenToWorldPoint({screen.x, screen.y, -cam->transform().Position().z});
}

void InputController::TouchStart() {
  _startPos = ToWorld(_startPos);
  // A gesture is judged against its own start until it is held, so a quick tap is a tap.
  _endPos = _startPos;
  _vehicleTapDistance = _tempVehicleTapDistance = std::numeric_limits<float>::infinity();
  _closestVehicle = nullptr;
  _lastCommand = 0;
  // Update has already checked that the world exists, so no null check is needed here.
  const auto& list = WorldController::Instance()->VehicleList();
  Vehicle* best = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    Vehicle* v = list[i]->GetComponent<Vehicle>();
    if (!v) continue;
    _tempVehicleTapDistance = v->VehicleDistanceFromTap(_startPos);
    // Strictly less, so of two cars equally far away the earlier one in the list wins.
    if (_tempVehicleTapDistance < _vehicleTapDistance) {
      _vehicleTapDistance = _tempVehicleTapDistance;
      _closestVehicleIndex = static_cast<int>(i);
      best = v;
    }
  }
  // The nearest car still has to be close enough: with the default 2.5, a car 2.4 away is picked
  // and one 3 away leaves the gesture without a car.
  if (best && _vehicleTapDistance < _maxTapDistance) _closestVehicle = best;
}

void InputController::TouchHold() {
  _endPos = ToWorld(_tapPos);
  _direction = (_endPos - _startPos).Normalized();
  Vehicle* car = _closestVehicle.Get();
  if (!car || Vector2::Distance(_startPos, _endPos) <= _flickMinDistance) return;
  // Only the sign matters. A car facing (1, 0) and a drag along (0.6, 0.8) give 0.6, so it
  // accelerates; a drag square to the car gives 0 and no command.
  float along = Vector2::Dot(car->transform().Right(), _direction);
  if (along > 0) {
    if (car->TutorialVehicle()) car->DisableTutorialImage();
    car->AccelerateVehicle();
    TraceCommand(1, *car);
  } else if (along < 0) {
    car->StopVehicle();
    TraceCommand(2, *car);
  }
}

void InputController::TouchEnd() {
  Vehicle* car = _closestVehicle.Get();
  if (car && Vector2::Distance(_startPos, _endPos) < _flickMinDistance) {
    car->StopVehicle();
    TraceCommand(2, *car);
  }
}

void InputController::TraceCommand(int command, const Vehicle& car) {
  if (command == _lastCommand) return;
  _lastCommand = command;
  Trace::Event("input", {{"command", command == 1 ? "accelerate" : "stop"}, {"name", car.gameObject().Name()}});
}

}  // namespace jk
