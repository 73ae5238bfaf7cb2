#pragma once
// Pulses a plain transform's scale: up to the animation scale and back, then a rest.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class TransformScaleAnimator : public ComponentOf<TransformScaleAnimator, TweenAnimator> {
 public:
  Vector2 _animationScale{1.04f, 1.04f};
  Vector3 SourceScale() const { return _sourceScale; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Vector3 _sourceScale{1, 1, 1};
};

}  // namespace jk
