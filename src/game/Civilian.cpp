/*
 * Runs three things that cars meet: pedestrians, moving coins and the scoring zone. Pedestrians
 * and coins are pooled, so Setup has to make a used object ready again before Update moves it
 * along and, at the end of its route or time, returns it to PoolController. The collision and
 * trigger handlers ignore objects without a Vehicle component. Coins and the zone share
 * ScoresCount, which decides whether a hit adds to the game's totals.
 */
#include "game/Civilian.h"

#include "game/Effects.h"
#include "game/GameController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "game/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace jk {

using Dir = WorldController::DrivingDirection;

namespace {

// The engine's named colours; its yellow is not pure yellow.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kCyan{0, 1, 1, 1}, kMagenta{1, 0, 1, 1},
    kYellow{1, 0.9215686f, 0.0156863f, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

struct OutfitColors {
  Color torso, legs;
};
// Setup picks a row with Random::Range(0, 10), so that range and this table's size have to change
// together. The torso colour also goes on the standing pose.
constexpr OutfitColors kOutfits[10] = {
    {kYellow, kBlue}, {kRed, kBlue},     {kGreen, kGrey}, {kBlue, kGrey},  {kCyan, kGrey},
    {kMagenta, kBlue}, {kGrey, kBlue},   {kWhite, kBlue}, {kWhite, kGrey}, {kBlack, kGrey},
};

// One walk: where it starts, which way the figure is turned and moves, and how the tutorial hint
// is turned. Rows are indexed by DrivingDirection, so they have to keep the enum's order.
struct Route {
  Vector3 start;
  float rotation;
  Vector3 axis;
  float hintRotation;
};
// Start points are absolute and symmetric about (-50, 0); Left and Right name the side walked from.
constexpr Route kRoutes[4] = {
    {{-45, -30, 0}, 0, {0, 1, 0}, 90},
    {{-55, 30, 0}, 180, {0, -1, 0}, 270},
    {{-80, 5, 0}, 270, {1, 0, 0}, 135},
    {{-20, -5, 0}, 90, {-1, 0, 0}, 135},
};

// Each start point lies 30 units from the crossing's middle; the walk ends as far beyond it.
constexpr float kRouteLength = 60;

}  // namespace

bool ScoresCount() {
  GameController* gc = GameController::Instance();
  // True implies that the instance exists, which is why callers use GameController::Instance()
  // without a check after it.
  return gc && gc->GamePlayCounter() >= 2 && Save::Data().TutorialComplete;
}

// ---- pedestrian ----------------------------------------------------------------

void Civilian::OnCloned(const CloneMap& map) {
  // A clone has to reach its own sprites, or one pedestrian's pose would change another's. The
  // collider is not among them because Setup looks it up.
  _idlePose = map.Remap(_idlePose);
  _torso = map.Remap(_torso);
  _legs = map.Remap(_legs);
  _feet = map.Remap(_feet);
  _deadBody = map.Remap(_deadBody);
  _tutorialParentGameObject = map.Remap(_tutorialParentGameObject);
}

void Civilian::Show(SpriteRenderer* part, bool shown) {
  if (part && part->gameObject().ActiveSelf() != shown) part->gameObject().SetActive(shown);
}

// The fallen figure walks along unseen rather than switched off: its picture is then ready
// the frame an accident shows it.
void Civilian::ShowFallen(bool shown) {
  if (!_deadBody) return;
  Color c = _deadBody->GetColor();
  c.a = shown ? 1.0f : 0.0f;
  _deadBody->SetColor(c);
}

void Civilian::OnEnable() {
  // First activation only. A pooled pedestrian that comes back keeps its timer and pose.
  if (_enabledOnce) return;
  _enabledOnce = true;
  _animationTimer = _maxAnimationTimer = _animationSpeed;
  Show(_idlePose, true);
  for (SpriteRenderer* part : {_torso, _legs, _feet})
    if (part) part->SetFlipY(false);
}

void Civilian::Setup(DrivingDirection walkingDirection, bool showTutorial) {
  _walkingDirection = walkingDirection;
  _isAlive = true;
  _civilianCircleCollider2D = GetComponent<CircleCollider2D>();
  // An accident switches the collider off, so a reused pedestrian needs it back on.
  if (_civilianCircleCollider2D) _civilianCircleCollider2D->SetEnabled(true);
  const Route& route = kRoutes[static_cast<int>(walkingDirection)];
  _isTutorial = showTutorial;
  if (_tutorialParentGameObject) {
    _tutorialParentGameObject->SetActive(showTutorial);
    if (showTutorial) _tutorialParentGameObject->transform().SetRotation(route.hintRotation);
  }
  transform().SetPosition(route.start);
  transform().SetRotation(route.rotation);
  _outfit = Random::Range(0, 10);
  const OutfitColors& o = kOutfits[_outfit];
  if (_idlePose) _idlePose->SetColor(o.torso);
  if (_torso) _torso->SetColor(o.torso);
  if (_legs) _legs->SetColor(o.legs);
  if (_feet) _feet->SetColor(kBlack);
  // The standing pose is not shown again here: a pedestrian reused after an accident shows
  // nothing until its first pose change.
  ShowFallen(false);
}

void Civilian::Update() {
  // A fallen pedestrian stays where it lies: it neither changes pose nor reaches the return to the
  // pool below.
  if (!_isAlive) return;
  const float dt = Time::DeltaTime();
  _animationTimer -= dt;
  if (_animationTimer <= 0) {
    _animationTimer = _maxAnimationTimer;
    // The standing sprite's own state decides the next pose. Each stride mirrors the last, giving
    // stand, stride, stand, mirrored stride.
    bool standing = _idlePose && _idlePose->gameObject().ActiveSelf();
    if (standing) {
      Show(_idlePose, false);
      Show(_torso, true);
      Show(_legs, true);
      Show(_feet, true);
      _flipAnimation = !_flipAnimation;
      for (SpriteRenderer* part : {_torso, _legs, _feet})
        if (part) part->SetFlipY(_flipAnimation);
    } else {
      Show(_idlePose, true);
      Show(_torso, false);
      Show(_legs, false);
      Show(_feet, false);
    }
  }
  // The first route starts at (-45, -30) and moves along +y, so its walker is returned once y
  // passes 30. Without a pool it walks on and the test is repeated next frame.
  const Route& route = kRoutes[static_cast<int>(_walkingDirection)];
  Vector3 p = transform().Position() + route.axis * (_civilianSpeed * dt);
  transform().SetPosition(p);
  // Past the far end of the route, out of sight, a walker goes back to the pool: left to walk
  // on, every pedestrian of a long round would need a new copy and play would keep allocating.
  if (Vector3::Distance(p, route.start) > kRouteLength)
    if (PoolController* pools = PoolController::Instance())
      pools->ReturnPooledObject(PoolController::PoolType::Civilian, &gameObject());
}

void Civilian::OnCollisionEnter2D(const Collider2D& other) {
  Vehicle* car = other.gameObject().GetComponent<Vehicle>();
  // _isAlive keeps a second contact from counting the same accident twice.
  if (!car || !_isAlive) return;
  Effects::PlaySoundEffect(SoundEffectType::MissionClaim);
  car->VehicleCollision();
  _isAlive = false;
  Show(_idlePose, false);
  Show(_torso, false);
  Show(_legs, false);
  Show(_feet, false);
  ShowFallen(true);
  if (_civilianCircleCollider2D) _civilianCircleCollider2D->SetEnabled(false);
}

// ---- coin ------------------------------------------------------------------------

void CoinMovement::OnCloned(const CloneMap& map) { _tutorialGameObject = map.Remap(_tutorialGameObject); }

void CoinMovement::Setup(Vector3 spawnPosition, DrivingDirection drivingDirection, bool showTutorial) {
  _drivingDirection = drivingDirection;
  // A reused coin may arrive with its time used up, so it is reset. 15 s at 6 units a second allow
  // about 90 units of travel.
  _destroyCoinTimer = 15;
  transform().SetPosition(spawnPosition);
  if (_tutorialGameObject) {
    _tutorialGameObject->SetActive(showTutorial);
    bool forward = drivingDirection == Dir::Up || drivingDirection == Dir::Right;
    _tutorialGameObject->transform().SetLocalRotation(forward ? 30.0f : 45.0f);
  }
}

void CoinMovement::Update() {
  const float dt = Time::DeltaTime();
  transform().SetPosition(WorldController::MoveAlong(transform().Position(), _drivingDirection, 6 * dt));
  _destroyCoinTimer -= dt;
  if (_destroyCoinTimer <= 0)
    if (PoolController* pools = PoolController::Instance())
      pools->ReturnPooledObject(PoolController::PoolType::CarCoin, &gameObject());
}

void CoinMovement::OnTriggerEnter2D(const Collider2D& other) {
  if (!other.gameObject().GetComponent<Vehicle>()) return;
  Effects::PlaySoundEffect(SoundEffectType::MissionComplete);
  // Sound and removal do not depend on this; the coin is added just when scores count.
  if (ScoresCount()) GameController::Instance()->AddCoin(1, 0);
  if (PoolController* pools = PoolController::Instance())
    pools->ReturnPooledObject(PoolController::PoolType::CarCoin, &gameObject());
}

// ---- scoring zone ------------------------------------------------------------------

void AddScore::OnTriggerEnter2D(const Collider2D& other) {
  if (!other.gameObject().GetComponent<Vehicle>()) return;
  if (ScoresCount()) {
    GameController::Instance()->AddScore(5, 0.1f);
    PoolController* pools = PoolController::Instance();
    // A missing pool or canvas costs the floating text alone, as the score is already added. The
    // else below belongs to ScoresCount: while scores do not count, the car is reported through
    // NumTutorialVehiclesPassed instead.
    if (pools && pools->_uiCanvasRectTransform)
      pools->DisplayText("+5", _scoreTextSize, _scoreTextColor, &pools->_uiCanvasRectTransform->transform(),
                         other.gameObject().transform().Position(), 0);
  } else if (WorldController* world = WorldController::Instance()) world->NumTutorialVehiclesPassed();
}

}  // namespace jk
