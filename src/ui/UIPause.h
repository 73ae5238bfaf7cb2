#pragma once
// Freezes the round until resumed; refused while the round is animating its start,
// continue or end.
#include "ui/UIScreen.h"

namespace jk {

class UIPause : public ComponentOf<UIPause, UIScreen> {
 public:
  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Pause; }
  void SetPause(bool state) { _pauseEnabled = state; }
  bool PauseEnabled() const { return _pauseEnabled; }

 private:
  bool _pauseEnabled = true;
};

}  // namespace jk
