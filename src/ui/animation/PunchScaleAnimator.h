#pragma once
// Kicks an element's scale outward and lets it spring back, then a rest. The same for a
// plain transform and a layout rectangle, whose scale is the transform's own.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class PunchScaleAnimator : public TweenAnimator {
 public:
  Vector3 _animationPunchScale{0.05f, 0.05f, 0.05f};
  int _animationVibrato = 8;
  float _animationElasticity = 1;
  Vector3 SourceScale() const { return _sourceScale; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  // The extra 0.05 s lets the spring settle before the rest starts.
  float CycleTime() const override { return _duration + 0.05f + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Vector3 _sourceScale{1, 1, 1};
};

}  // namespace jk
