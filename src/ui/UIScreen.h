#pragma once
// What every screen and dialog does when it is shown or hidden: the background, its own
// animation and its place on the screen stack. A screen adds its own steps after these.
#include "platform/core/Component.h"
#include "ui/UIController.h"

namespace jk {

class UIAnimator;

class UIScreen : public Component {
 public:
  virtual void Display(bool displayUIBackground);
  virtual void Hide(bool hideUIBackground);
  virtual UIController::UIType Type() const = 0;
  UIAnimator* Animator();

 protected:
  void Awake() override;
  void DisplaySteps(bool displayUIBackground);  // S1–S3
  void HideSteps(bool hideUIBackground);        // H1–H3
  UIAnimator* _uiAnimator = nullptr;
};

}  // namespace jk
