#include "ui/UIController.h"

#include "game/GameController.h"
#include "game/WorldController.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace jk {

const char* UIController::Name(UIType t) {
  switch (t) {
    case UIType::Display: return "Display";
    case UIType::Game: return "Game";
    case UIType::Privacy: return "Privacy";
    case UIType::MainMenu: return "MainMenu";
    case UIType::Options: return "Options";
    case UIType::Credits: return "Credits";
    case UIType::Shop: return "Shop";
    case UIType::Mission: return "Mission";
    case UIType::Pause: return "Pause";
    case UIType::GameContinue: return "GameContinue";
    case UIType::GameOver: return "GameOver";
  }
  return "Display";
}

void UIController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  Dump::RegisterSection("ui", [this](nlohmann::ordered_json& out) {
    out["ui"] = {{"activeUI", Name(_activeUI)}, {"previousUI", Name(_previousUI)}};
  });
}

void UIController::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("ui");
}

void UIController::Start() {
  if (_firstUI == UIType::Game) DisplayUIGame();
  else SetActive(_firstUI);
}

void UIController::DisplayUIGame() {
  SetActive(UIType::Game);
  if (GameController* gc = GameController::Instance()) gc->IncrementGamePlayCounter();
  if (WorldController* world = WorldController::Instance()) world->StartGame();
}

void UIController::DisplayUIGameOver() {
  if (_activeUI != UIType::Game) return;
  SetActive(UIType::GameOver);
  // As the game-over screen does: the board stands still behind it.
  if (GameController* gc = GameController::Instance()) {
    gc->PauseGame();
    gc->IncrementGameOverCounter();
  }
}

void UIController::SetActiveUIForTests(UIType t) { SetActive(t); }

void UIController::SetActive(UIType t) {
  if (t == _activeUI) return;
  _previousUI = _activeUI;
  _activeUI = t;
  Trace::Event("screen", {{"from", Name(_previousUI)}, {"to", Name(_activeUI)}});
}

}  // namespace jk
