/*
 * Moves the lesson on when a vehicle enters a zone, and pulses a tutorial text on a timer, hiding
 * its parent object whenever the game UI is not the active one.
 */
#include "game/TutorialZones.h"

#include "game/Effects.h"
#include "game/GameController.h"
#include "game/Vehicle.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "ui/UIController.h"

namespace jk {

void NextTutorialPhase::OnTriggerEnter2D(const Collider2D& other) {
  GameController* gc = GameController::Instance();
  WorldController* world = WorldController::Instance();
  // A play counter above 1 means the lesson no longer advances; without a GameController it still
  // does.
  if (!world || (gc && gc->GamePlayCounter() > 1) || !other.gameObject().GetComponent<Vehicle>()) return;
  world->NextTutorialPhase();
  Debug::Log("NEXT PHASE!");
}

void ScaleTutorialText::SetTutorialTextActive() {
  gameObject().SetActive(true);
  if (_parentGameObject) _parentGameObject->SetActive(true);
}

void ScaleTutorialText::Update() {
  UIController* ui = UIController::Instance();
  if (_parentGameObject && (!ui || ui->ActiveUI() != UIController::UIType::Game)) _parentGameObject->SetActive(false);
  // The timer starts at 0, so the first Update pulses at once and later pulses follow every 1.1
  // seconds by default.
  _scaleTimer -= Time::DeltaTime();
  if (_scaleTimer <= 0) {
    Effects::PulseScale(*this, transform(), "scaleUp", 1.02f, 0.5f);
    _scaleTimer = _scaleTimerMax;
  }
}

}  // namespace jk
