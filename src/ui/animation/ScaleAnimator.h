#pragma once
// Pulses an element's scale: up to the animation scale and back, then a rest. The same
// for a plain transform and a layout rectangle, whose scale is the transform's own.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class ScaleAnimator : public TweenAnimator {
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
