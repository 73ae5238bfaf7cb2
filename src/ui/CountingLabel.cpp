/*
 * Writes a number into a label and can move it to a new value over time, one step a frame. The
 * last amount written is kept, so an interrupting count starts from the number on show.
 */
#include "ui/CountingLabel.h"

#include "game/GameController.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace jk {

void CountingLabel::ShowAt(Text* label, int value) {
  _amount = value;
  if (label) label->SetText(GameController::NumberToStringCommaNumber(value));
}

void CountingLabel::CountTo(Component& owner, Text* label, int target, float duration) {
  owner.StopRoutine(_routine);
  _routine = owner.StartRoutine(Count(label, target, duration));
}

Routine CountingLabel::Count(Text* label, int target, float duration) {
  const int start = _amount;
  // Game time: the count stands still while the game is paused.
  for (float timer = 0; timer < duration; timer += Time::DeltaTime()) {
    ShowAt(label, start + static_cast<int>(static_cast<double>(target - start) * timer / duration));
    co_await NextFrame{};
  }
  // The loop stops short of the full target, and a zero duration skips it, so the exact value is
  // set here.
  ShowAt(label, target);
}

}  // namespace jk
