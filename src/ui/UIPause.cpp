/*
 * Pauses the game once the screen is up and resumes it on hiding; while pausing is disabled,
 * Display returns before either step.
 */
#include "ui/UIPause.h"

#include "game/GameController.h"
#include "ui/ScreenCalls.h"

namespace jk {

void UIPause::Display(bool displayUIBackground) {
  if (!_pauseEnabled) return;
  DisplaySteps(displayUIBackground);
  if (GameController* gc = GameController::Instance()) gc->PauseGame();
  ScreenCalls::CheckInternetConnectionAndRequest();
}

void UIPause::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  if (GameController* gc = GameController::Instance()) gc->ResumeGame();
}

}  // namespace jk
