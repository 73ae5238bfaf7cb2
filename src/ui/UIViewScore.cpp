#include "ui/UIViewScore.h"

#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {
int Record() { return Save::Data().Score; }
}  // namespace

void UIViewScore::Awake() {
  if (!_instance) _instance = this;
  if (!_scoreText) _scoreText = GetComponent<Text>();
}

void UIViewScore::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIViewScore::Start() {
  _scoreAmount = Record();
  Show(_scoreAmount);
}

void UIViewScore::UpdateScoreText(float duration) {
  StopRoutine(_animationRoutine);
  _animationRoutine = StartRoutine(Count(Record(), duration));
}

Routine UIViewScore::Count(int target, float duration) {
  const int start = _scoreAmount;
  // Game time: the count stands still while the game is paused.
  for (float timer = 0; timer < duration; timer += Time::DeltaTime()) {
    _scoreAmount = start + static_cast<int>(static_cast<double>(target - start) * timer / duration);
    Show(_scoreAmount);
    co_await NextFrame{};
  }
  _scoreAmount = target;
  Show(_scoreAmount);
}

void UIViewScore::Show(int value) {
  if (_scoreText) _scoreText->SetText(GameController::NumberToStringCommaNumber(value));
}

}  // namespace jk
