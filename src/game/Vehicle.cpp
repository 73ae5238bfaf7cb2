/*
 * Drives one car from its spawn to its return or crash. Setup makes a pooled car fresh; after
 * that, player commands, the front sensor and collisions mostly set flags and speed fields, which
 * Update turns into a speed and a step each frame. The flags rank: a crash comes first, then
 * stopping, matching the car in front, accelerating, and plain cruising. A sensor on a child
 * object forwards its trigger events to the car, and a crashed car counts down before it ends or
 * restarts the round.
 */
#include "game/Vehicle.h"

#include "audio/AssetController.h"
#include "game/Civilian.h"
#include "game/CrashCamera.h"
#include "game/Effects.h"
#include "game/GameController.h"
#include "game/InputController.h"
#include "game/SaveSeam.h"
#include "game/VehicleAsset.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/ShopItemAsset.h"
#include "util/ColorExtension.h"

namespace jk {

using Dir = WorldController::DrivingDirection;

namespace {
bool Shown(GameObject* g) { return g && g->ActiveSelf(); }
void Show(GameObject* g, bool shown) {
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}
}  // namespace

void Vehicle::OnCloned(const CloneMap& map) {
  _vehicleSpriteRenderer = map.Remap(_vehicleSpriteRenderer);
  _smokeGameObject = map.Remap(_smokeGameObject);
  _impactGameObject = map.Remap(_impactGameObject);
  _tutorialSpriteRenderer = map.Remap(_tutorialSpriteRenderer);
  _tutorialTapGameObjectParent = map.Remap(_tutorialTapGameObjectParent);
  _tutorialSwipeGameObjectParent = map.Remap(_tutorialSwipeGameObjectParent);
  // These pointers were collected from the object copied from; Setup gathers the copy's own.
  _damageSpriteRendererArray.clear();
}

void Vehicle::Setup(const VehicleData& vehicleData, Vector3 spawnPosition, float rotation,
                    DrivingDirection drivingDirection, bool showTutorial, bool tapVehicle) {
  // The damage overlay starts clear.
  _damageSpriteRendererArray.clear();
  gameObject().GetComponentsInChildren<SpriteRenderer>(_damageSpriteRendererArray);
  // Index 1 is the damage overlay, so it has to be the second SpriteRenderer found among the
  // children. With fewer than two there is no overlay, and VehicleCollision makes the same check.
  if (_damageSpriteRendererArray.size() > 1) {
    if (vehicleData.DamageSprite) _damageSpriteRendererArray[1]->SetSprite(vehicleData.DamageSprite);
    _damageSpriteRendererArray[1]->SetColor({1, 1, 1, 0});
  }
  // A fresh drive: no crash and no command; a car the lesson asks to tap comes in at half speed.
  _endGame = false;
  _accelerateVehicle = false;
  _stopVehicle = false;
  _matchVehicleInFrontSpeed = false;
  _endGameTimer = 1.5f;
  // Speed is base speed times this multiplier: a base speed of 2 cruises at 12, or at 6 for a car
  // that is to be tapped.
  _baseSpeedMultiplier = _speedMultiplier = tapVehicle ? 3.0f : 6.0f;
  _resumeDriving = false;
  transform().SetPosition(spawnPosition);
  transform().SetRotation(rotation);
  // Kind, picture and speed come from the catalogue.
  _vehicleType = vehicleData.VehicleType;
  if (_vehicleSpriteRenderer && vehicleData.Sprite) _vehicleSpriteRenderer->SetSprite(vehicleData.Sprite);
  _drivingDirection = drivingDirection;
  _vehicleBaseSpeed = _vehicleCurrentSpeed = vehicleData.BaseSpeed;
  // The swipe hint waits ten seconds; the hints pulse once a second.
  _tutorialDelayShowSwipeTimer = 10;
  _tutorialScaleTextTimerMax = 1;
  _tutorialScaleTextTimer = 0;
  // The equipped skin colours the exhaust.
  UpdateSmokeColour();
  // Hints; a later Setup without them does not clear the flag.
  if (showTutorial || tapVehicle) {
    _tutorialVehicle = true;
    if (_tutorialSpriteRenderer) Show(&_tutorialSpriteRenderer->gameObject(), true);
    Show(_tutorialTapGameObjectParent, true);
    Show(_tutorialSwipeGameObjectParent, false);
    bool forward = drivingDirection == Dir::Up || drivingDirection == Dir::Right;
    if (_tutorialTapGameObjectParent) _tutorialTapGameObjectParent->transform().SetLocalRotation(forward ? 0.0f : 180.0f);
    if (_tutorialSwipeGameObjectParent) _tutorialSwipeGameObjectParent->transform().SetLocalRotation(0);
  } else {
    Show(_tutorialTapGameObjectParent, false);
    Show(_tutorialSwipeGameObjectParent, false);
    if (_tutorialSpriteRenderer) Show(&_tutorialSpriteRenderer->gameObject(), false);
  }
}

void Vehicle::StopVehicle() {
  if (Shown(_tutorialTapGameObjectParent)) {
    // Stopping a car that shows the tap hint answers the hint, so input is shut off until Update
    // finds the swipe hint showing and enables it again.
    if (InputController* input = InputController::Instance()) input->DisableInput();
    Show(_tutorialTapGameObjectParent, false);
  }
  _accelerateVehicle = false;
  _stopVehicle = true;
  // Going straight to zero makes this an instant halt: the next Update computes a speed of 0.
  _speedMultiplier = 0;
}

void Vehicle::AccelerateVehicle() {
  if (Shown(_tutorialSwipeGameObjectParent)) Show(_tutorialSwipeGameObjectParent, false);
  // A car held behind another ignores the command; the flag clears when the resume delay in Update
  // runs out, or at the next Setup.
  if (_matchVehicleInFrontSpeed) return;
  _accelerateVehicle = true;
  _stopVehicle = false;
}

void Vehicle::DisableTutorialImage() { Show(_tutorialSwipeGameObjectParent, false); }

float Vehicle::VehicleDistanceFromTap(Vector2 tapPosition) const {
  return Vector2::Distance(tapPosition, transform().Position());
}

void Vehicle::Update() {
  const float dt = Time::DeltaTime();
  // The hint timers run on game time.
  _tutorialDelayShowSwipeTimer -= dt;
  _tutorialScaleTextTimer -= dt;
  // The hint pulse; a shown swipe hint also gives the finger back.
  if (_tutorialScaleTextTimer <= 0) {
    // Tested first, so when both hints are shown only the swipe hint pulses.
    if (Shown(_tutorialSwipeGameObjectParent)) {
      if (InputController* input = InputController::Instance()) input->EnableInput();
      Effects::PulseScale(*this, _tutorialSwipeGameObjectParent->transform(), "scale", 1.2f, 0.5f);
    } else if (Shown(_tutorialTapGameObjectParent)) {
      Effects::PulseScale(*this, _tutorialTapGameObjectParent->transform(), "scale", 1.2f, 0.5f);
    }
    _tutorialScaleTextTimer = _tutorialScaleTextTimerMax;
  }
  // After its delay the swipe hint joins the tap hint.
  if (_tutorialDelayShowSwipeTimer <= 0) Show(_tutorialSwipeGameObjectParent, true);
  // A crashed car only brakes and waits to end the round.
  if (_endGame) {
    CrashBranch();
    // Leaving here keeps the stop, queue and accelerate flags from having any effect after a
    // crash.
    return;
  }
  if (_resumeDriving) {
    _resumeDrivingTimer -= dt;
    // The car waits out this delay after the one in front has left, then drops both queue flags
    // and sets the delay up for the next time.
    if (_resumeDrivingTimer <= 0) {
      _stopVehicle = false;
      _matchVehicleInFrontSpeed = false;
      _resumeDriving = false;
      _resumeDrivingTimer = 0.5f;
    }
  }
  if (_stopVehicle) {
    // Per frame, not per second: the brake only shows once something raised the multiplier again.
    if (_speedMultiplier > 0) _speedMultiplier -= 0.75f;
    if (_speedMultiplier < 0) _speedMultiplier = 0;
    _vehicleCurrentSpeed = _vehicleBaseSpeed * _speedMultiplier;
  } else if (_matchVehicleInFrontSpeed) {
    // keeps the speed taken over from the car in front
  } else if (_accelerateVehicle) {
    // A halted car jumps to its cruising multiplier, then gains 1 per frame up to 18: from 6 that
    // takes twelve more frames.
    if (_speedMultiplier < 3) _speedMultiplier = _baseSpeedMultiplier;
    else if (_speedMultiplier < 18) _speedMultiplier += 1;
    _vehicleCurrentSpeed = _vehicleBaseSpeed * _speedMultiplier;
  } else {
    // Cruising uses the base multiplier directly and leaves _speedMultiplier as it was.
    _vehicleCurrentSpeed = _vehicleBaseSpeed * _baseSpeedMultiplier;
  }
  Move();
}

void Vehicle::Move() {
  transform().SetPosition(
      WorldController::MoveAlong(transform().Position(), _drivingDirection, _vehicleCurrentSpeed * Time::DeltaTime()));
}

void Vehicle::CrashBranch() {
  const float dt = Time::DeltaTime();
  // Here braking runs on time: 30 per second down to 4, then a dead stop. From 18 that takes about
  // 0.47 seconds.
  if (_speedMultiplier > 4) _speedMultiplier -= 30 * dt;
  else if (_speedMultiplier > 0) _speedMultiplier = 0;
  _vehicleCurrentSpeed = _vehicleBaseSpeed * _speedMultiplier;
  Move();
  _endGameTimer -= dt;
  // The 1.5 seconds from Setup run only in this branch, so they count from the first crash, and
  // further hits do not extend them.
  if (_endGameTimer > 0) return;
  StopVehicle();
  GameController* gc = GameController::Instance();
  WorldController* world = WorldController::Instance();
  if (!world) return;
  // A play counter below 2, or no GameController, restarts the round; from 2 on the crash is a
  // game over.
  if (!gc || gc->GamePlayCounter() < 2) world->ResetGame();
  else world->GameOver();
}

void Vehicle::VehicleCollision() {
  // Camera framing, trace and impact burst belong to the first hit only, which is why _endGame is
  // set after this block. Later hits still play the sound and the flash.
  if (!_endGame) {
    Vector3 at = transform().Position();
    bool onScreen = true;
    if (CrashCamera* camera = CrashCamera::Instance()) {
      // Framing comes before the question below, which asks about the framed view. Without a crash
      // camera the crash is traced as on screen.
      camera->FrameCrash({at.x, at.y});
      onScreen = camera->InFramedView({at.x, at.y});
    }
    Trace::Event("crash", {{"name", gameObject().Name()}, {"x", at.x}, {"y", at.y}, {"onScreen", onScreen}});
    Effects::ImpactBurst(_impactGameObject);
  }
  _endGame = true;
  Effects::PlaySoundEffect(SoundEffectType::MissionClaim);
  if (_damageSpriteRendererArray.size() > 1) Effects::DamageFlash(*this, *_damageSpriteRendererArray[1]);
}

void Vehicle::OnCollisionEnter2D(const Collider2D& other) {
  if (other.gameObject().GetComponent<Vehicle>()) VehicleCollision();
}

void Vehicle::FrontSensorStay(const Collider2D& other) {
  Vehicle* front = other.gameObject().GetComponent<Vehicle>();
  // Only the solid collider of another car heading the same way counts; its triggers do not make
  // this car queue.
  if (!front || front == this || front->_drivingDirection != _drivingDirection || other.IsTrigger()) return;
  // Still on the approach: queues only form near the crossing.
  Vector3 local = transform().Position();
  if (WorldController* world = WorldController::Instance()) local = local - world->transform().Position();
  // Positions are relative to the world object: a car driving Down at y 13 ignores the one ahead,
  // and from 12 onward it reacts.
  if ((_drivingDirection == Dir::Down && local.y > 12) || (_drivingDirection == Dir::Up && local.y < -12) ||
      (_drivingDirection == Dir::Left && local.x > 11) || (_drivingDirection == Dir::Right && local.x < -11))
    return;
  float s = front->_vehicleBaseSpeed * front->_speedMultiplier;
  if (s == 0) {
    // Set along with the stop so that AccelerateVehicle refuses to drive this car into the
    // standing one.
    _matchVehicleInFrontSpeed = true;
    StopVehicle();
  } else if (s < _vehicleBaseSpeed * _speedMultiplier) {
    _accelerateVehicle = false;
    _matchVehicleInFrontSpeed = true;
    // Both factors are copied, so the next sensor call finds equal speeds and changes nothing
    // until the front car slows again. This replaces the car's own base speed until the next
    // Setup.
    _vehicleBaseSpeed = front->_vehicleBaseSpeed;
    _speedMultiplier = front->_speedMultiplier;
    _vehicleCurrentSpeed = _vehicleBaseSpeed * _speedMultiplier;
  }
}

void Vehicle::FrontSensorExit(const Collider2D& other) {
  GameObject& g = other.gameObject();
  Vehicle* front = g.GetComponent<Vehicle>();
  if (g.GetComponent<CoinMovement>() || !front || front == this) return;
  if (front->_drivingDirection == _drivingDirection) {
    if (!other.IsTrigger()) {
      // Only starts the delay; Update clears the stop and match flags when it has run out.
      _resumeDriving = true;
      _speedMultiplier = _baseSpeedMultiplier;
    }
  } else if (other.IsTrigger()) {
    Debug::Log(g.Name());
  }
}

void Vehicle::UpdateSmokeColour() {
  AssetController* assets = AssetController::Instance();
  const ShopItemAsset* table = assets ? assets->ShopItemAsset() : nullptr;
  const ShopItemData* skin =
      table ? table->Find(static_cast<UIShop::ShopItemType>(Save::Data().CurrentEquippedShopItem)) : nullptr;
  // Both colours must parse, and the second is tried only if the first did. A missing table, an
  // unknown skin or a bad colour ends in the fallback. The "#" is added here, so the table's
  // strings must come without it.
  bool parsed = skin && ColorExtension::TryParseHtmlString("#" + skin->Color1, &_smokeColor1) &&
                ColorExtension::TryParseHtmlString("#" + skin->Color2, &_smokeColor2);
  if (parsed) Effects::SetSmokeColors(_smokeGameObject, _smokeColor1, _smokeColor2);
  else Effects::SetSmokeFallback(_smokeGameObject);
}

// A car already inside the sensor when it is first felt counts from that frame on.
void VehicleFrontSensor::OnTriggerEnter2D(const Collider2D& other) { OnTriggerStay2D(other); }

// The sensor sits on a child object, so the event is passed to the parent's Vehicle; without a
// parent or a Vehicle on it, nothing happens.
void VehicleFrontSensor::OnTriggerStay2D(const Collider2D& other) {
  if (Transform* parent = transform().Parent())
    if (Vehicle* v = parent->gameObject().GetComponent<Vehicle>()) v->FrontSensorStay(other);
}

void VehicleFrontSensor::OnTriggerExit2D(const Collider2D& other) {
  if (Transform* parent = transform().Parent())
    if (Vehicle* v = parent->gameObject().GetComponent<Vehicle>()) v->FrontSensorExit(other);
}

}  // namespace jk
