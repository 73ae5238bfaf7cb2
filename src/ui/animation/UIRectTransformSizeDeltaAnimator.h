#pragma once
// Stretches an element to the animation size and back, then a rest.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class RectTransform;

class UIRectTransformSizeDeltaAnimator : public ComponentOf<UIRectTransformSizeDeltaAnimator, TweenAnimator> {
 public:
  Vector2 _animationSizeDelta{0, 0};
  Vector2 SourceSizeDelta() const { return _sourceSizeDelta; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  RectTransform* _rectTransform = nullptr;
  Vector2 _sourceSizeDelta;
};

}  // namespace jk
