#pragma once
// Wobbles an element: turns it to the animation angle the short way and back, then a rest.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class UIRectTransformRotationAnimator : public ComponentOf<UIRectTransformRotationAnimator, TweenAnimator> {
 public:
  // Degrees; the canvas is flat, so only the z angle turns anything.
  Vector3 _animationRotation{0, 0, 35};
  Vector3 SourceRotation() const { return _sourceRotation; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Vector3 _sourceRotation;
};

}  // namespace jk
