#pragma once
// One continue per round: the board pauses, a bar drains for a fixed time, Yes plays a
// video for another go and No (shown after a moment) or the time running out ends it.
#include <cstdint>

#include <vector>

#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace jk {

class Graphic;

class GameObject;
class Image;

class UIGameContinue : public ComponentOf<UIGameContinue, UIScreen> {
 public:
  enum class ProgressBarType : int32_t { Rectangle = 0, Radial = 1 };

  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::GameContinue; }
  void Yes();
  void GameContinue();
  void GameContinueReset() { _gameContinueUsed = false; }
  bool GameContinueUsed() const { return _gameContinueUsed; }
  void SetProgressBarAmount(float amount);
  void DisplayNoButtonOnDelay();
  void HideNoButton();
  float TimeLeft() const { return _timer; }
  bool TimerEnabled() const { return _timerEnabled; }
  float Amount() const { return _amount; }

  ProgressBarType _progressBarType = ProgressBarType::Rectangle;
  GameObject* _rectangleProgressBarGameObject = nullptr;
  Image* _rectangleProgressBarImage = nullptr;
  GameObject* _radialProgressBarGameObject = nullptr;
  Image* _radialProgressBarImage = nullptr;
  GameObject* _noButtonGameObject = nullptr;
  bool _countUp = false;
  float _maxTime = 10;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Routine NoButtonDelay();
  // "No thanks" fades in where the card keeps its place, rather than popping up.
  void FadeInNoButton();
  void SetNoButtonFade(float f);
  bool _gameContinueUsed = false;
  Image* _progressBarImage = nullptr;
  bool _displayingNoButton = false;
  bool _noButtonDelayStarted = false;
  RoutineHandle _noButtonDelayRoutine;
  std::vector<Graphic*> _noButtonGraphics;
  std::vector<float> _noButtonAlphas;
  float _noButtonFade = 1;
  TweenHandle _noButtonFadeTween;
  bool _timerEnabled = false;
  float _timer = 0;
  float _amount = 1;
  bool _selectedYes = false;
};

}  // namespace jk
