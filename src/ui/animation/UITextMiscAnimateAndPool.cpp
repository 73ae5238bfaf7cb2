#include "ui/animation/UITextMiscAnimateAndPool.h"

#include "game/PoolController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UITextMiscAnimateAndPool::Awake() {
  _rectTransform = &RectTransform::Of(gameObject());
  _text = GetComponent<Text>();
}

void UITextMiscAnimateAndPool::StartAnimationAndPool(AnimationType animationType) {
  _animation = animationType;
  _routine = StartRoutine(AnimateAndPool(animationType));
}

void UITextMiscAnimateAndPool::StopAnimation() {
  if (_routine) StopRoutine(_routine);
  _routine = {};
  // Its tweens stop too, where they are: a label taken from the pool again must not be
  // moved on by the run that was cut short.
  Tweens::KillTarget(gameObject());
}

bool UITextMiscAnimateAndPool::Running() const { return _routine && RoutineRunner::Instance().IsRunning(_routine); }

Routine UITextMiscAnimateAndPool::AnimateAndPool(AnimationType animation) {
  RectTransform& rect = *_rectTransform;
  switch (animation) {
    case AnimationType::PositionToUp: {
      Vector2 at = rect.AnchoredPosition();
      Tweens::AnchorPos(rect, {at.x, at.y + 30}, 1);
      Tweens::Scale(rect.transform(), 1.1f, 1);
      if (_text) Tweens::Fade(*_text, 0, 1);
      co_await WaitSeconds{1};
      break;
    }
    case AnimationType::PositionToRandomUp:
      // Absolute within the parent, wherever the label started.
      Tweens::AnchorPos(rect, {Random::Range(-30.0f, 30.0f), 30}, 0.5f);
      Tweens::Scale(rect.transform(), 1.1f, 0.5f);
      if (_text) Tweens::Fade(*_text, 0, 0.5f);
      co_await WaitSeconds{0.5f};
      break;
    default:
      co_await WaitSeconds{1};
      break;
  }
  if (PoolController* pools = PoolController::Instance())
    pools->ReturnPooledObject(PoolController::PoolType::Text, &gameObject());
}

}  // namespace jk
