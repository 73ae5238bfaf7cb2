#pragma once
// Two pulses in a row, a small one then a bigger one; the ease shapes the pair as a whole,
// so it reads as one gesture rather than four separate steps.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class UIRectTransformDoubleScaleAnimator : public ComponentOf<UIRectTransformDoubleScaleAnimator, TweenAnimator> {
 public:
  UIRectTransformDoubleScaleAnimator() { _nextAnimationDelay = 0.8f; }
  Vector3 _animationFirstScale{1.04f, 1.04f, 1.04f};
  Vector3 _animationSecondScale{1.08f, 1.08f, 1.08f};
  float _firstScaleDuration = 0.2f;
  float _secondScaleDuration = 0.2f;
  Vector3 SourceScale() const { return _sourceScale; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override {
    return 2 * _firstScaleDuration + 2 * _secondScaleDuration + 0.05f + _nextAnimationDelay;
  }
  void ResetToSource() override;

 private:
  Vector3 _sourceScale{1, 1, 1};
};

}  // namespace jk
