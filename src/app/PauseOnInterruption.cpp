#include "app/PauseOnInterruption.h"

#include "platform/core/Trace.h"
#include "ui/UIController.h"
#include "ui/UIPause.h"

namespace jk {

void PauseOnInterruption::OnApplicationPause(bool paused) {
  // Nothing runs while the app is away; the return is the first moment the round can wait.
  if (!paused) PauseTheRound();
}

void PauseOnInterruption::OnApplicationFocus(bool hasFocus) {
  _unfocused = !hasFocus;
  PauseTheRound();
}

void PauseOnInterruption::Update() {
  if (_unfocused) PauseTheRound();
}

void PauseOnInterruption::PauseTheRound() {
  UIController* ui = UIController::Instance();
  if (!ui || ui->ActiveUI() != UIController::UIType::Game) return;
  UIPause* pause = ui->GetUIPause();
  if (!pause || !pause->PauseEnabled()) return;
  // As the back key during a round does: no click, the pause screen over the round.
  Trace::Event("interruption_pause");
  pause->Display(true);
}

}  // namespace jk
