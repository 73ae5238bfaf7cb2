#include "ui/UIViewCoin.h"

#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {
int Record() { return Save::Data().Coin; }
}  // namespace

void UIViewCoin::Awake() {
  if (!_instance) _instance = this;
  if (!_coinText) _coinText = GetComponent<Text>();
}

void UIViewCoin::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIViewCoin::Start() {
  _coinAmount = Record();
  Show(_coinAmount);
}

void UIViewCoin::UpdateCoinText(float duration) {
  StopRoutine(_animationRoutine);
  _animationRoutine = StartRoutine(Count(Record(), duration));
}

Routine UIViewCoin::Count(int target, float duration) {
  const int start = _coinAmount;
  // Game time: the count stands still while the game is paused.
  for (float timer = 0; timer < duration; timer += Time::DeltaTime()) {
    _coinAmount = start + static_cast<int>(static_cast<double>(target - start) * timer / duration);
    Show(_coinAmount);
    co_await NextFrame{};
  }
  _coinAmount = target;
  Show(_coinAmount);
}

void UIViewCoin::Show(int value) {
  if (_coinText) _coinText->SetText(GameController::NumberToStringCommaNumber(value));
}

}  // namespace jk
