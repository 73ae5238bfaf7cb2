#pragma once
// The screen manager, as small as the round needs it for now: the game screen is the first
// and only screen. A later issue fills in the stack, the animations and the other screens.
#include <cstdint>

#include "platform/core/Component.h"

namespace jk {

class UIController : public ComponentOf<UIController> {
 public:
  enum class UIType : int32_t {
    Display = 0, Game = 1, Privacy = 2, MainMenu = 3, Options = 4, Credits = 5, Shop = 6, Mission = 8,
    Pause = 9, GameContinue = 10, GameOver = 11,
  };
  static const char* Name(UIType t);
  static UIController* Instance() { return _instance; }

  UIType ActiveUI() const { return _activeUI; }
  UIType PreviousUI() const { return _previousUI; }
  // The game screen: raises the launch counter and starts the round.
  void DisplayUIGame();
  void DisplayUIGameOver();
  // Whether the pause screen may open; read by the pause screen when it exists.
  void SetPause(bool allowed) { _pauseAllowed = allowed; }
  bool PauseAllowed() const { return _pauseAllowed; }
  // For tests and scripts until real screens exist.
  void SetActiveUIForTests(UIType t);

  UIType _firstUI = UIType::Game;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetActive(UIType t);
  static inline UIController* _instance = nullptr;
  UIType _activeUI = UIType::Display;
  UIType _previousUI = UIType::Display;
  bool _pauseAllowed = true;
};

}  // namespace jk
