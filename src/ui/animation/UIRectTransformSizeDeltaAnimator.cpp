/*
 * Tweens the size delta to the animation size and back to the size captured beforehand, one
 * _duration each way. Without a RectTransform nothing is built or reset; otherwise reset sets the
 * captured size at once.
 */
#include "ui/animation/UIRectTransformSizeDeltaAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UIRectTransformSizeDeltaAnimator::CaptureSource() {
  _rectTransform = GetComponent<RectTransform>();
  if (_rectTransform) _sourceSizeDelta = _rectTransform->SizeDelta();
}

void UIRectTransformSizeDeltaAnimator::BuildCycle(Sequence& cycle) {
  if (!_rectTransform) return;
  cycle.Append(Tweens::SizeDelta(*_rectTransform, _animationSizeDelta, _duration).SetEase(_ease));
  cycle.Append(Tweens::SizeDelta(*_rectTransform, _sourceSizeDelta, _duration).SetEase(_ease));
}

void UIRectTransformSizeDeltaAnimator::ResetToSource() {
  if (_rectTransform) _rectTransform->SetSizeDelta(_sourceSizeDelta);
}

}  // namespace jk
