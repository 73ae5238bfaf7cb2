/*
 * Keeps background, animation and screen stack in step for the screens that derive from it.
 * Showing starts the animations and pushes the type last; hiding settles the background, animates
 * and pops last. A missing animator or controller just drops its own steps.
 */
#include "ui/UIScreen.h"

#include "platform/core/GameObject.h"
#include "ui/UIAnimator.h"

namespace jk {

void UIScreen::Awake() { _uiAnimator = GetComponent<UIAnimator>(); }

UIAnimator* UIScreen::Animator() {
  // Looked up again for callers that arrive before Awake has run.
  if (!_uiAnimator) _uiAnimator = GetComponent<UIAnimator>();
  return _uiAnimator;
}

void UIScreen::Display(bool displayUIBackground) { DisplaySteps(displayUIBackground); }
void UIScreen::Hide(bool hideUIBackground) { HideSteps(hideUIBackground); }

void UIScreen::DisplaySteps(bool displayUIBackground) {
  UIAnimator* animator = Animator();
  if (animator && displayUIBackground) animator->DisplayBackgroundAnimation();
  if (animator) animator->DisplayAnimation();
  if (UIController* ui = UIController::Instance()) ui->PushUI(Type());
}

void UIScreen::HideSteps(bool hideUIBackground) {
  UIAnimator* animator = Animator();
  UIController* ui = UIController::Instance();
  if (hideUIBackground) {
    if (animator) animator->HideBackgroundAnimation();
  } else if (ui) {
    ui->SetUIBackgroundToPreviousUI();
  }
  if (animator) animator->HideAnimation();
  if (ui) ui->PopUI();
}

}  // namespace jk
