#pragma once
// The lesson's scene pieces: the phase zone on the player's way out and the pulsing texts.
#include "platform/core/Component.h"

namespace jk {

class NextTutorialPhase : public ComponentOf<NextTutorialPhase> {
 protected:
  void OnTriggerEnter2D(const Collider2D& other) override;
};

class ScaleTutorialText : public ComponentOf<ScaleTutorialText> {
 public:
  void SetTutorialTextActive();
  float _scaleTimerMax = 1.1f;
  GameObject* _parentGameObject = nullptr;

 protected:
  void Update() override;

 private:
  float _scaleTimer = 0;
};

}  // namespace jk
