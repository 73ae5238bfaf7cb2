#pragma once
// Turns an element round and round without pause. About z it spins in the canvas; about
// x or y the flat canvas shows the turn as the element narrowing and widening, like a card
// turned over.
#include <cstdint>

#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class UIRectTransformFullRotationAnimator : public ComponentOf<UIRectTransformFullRotationAnimator, TweenAnimator> {
 public:
  enum class RotateDirectionType : int32_t { Forwards = 0, Backwards = 1 };
  enum class RotateAxisType : int32_t { X = 0, Y = 1, Z = 2 };

  UIRectTransformFullRotationAnimator() {
    _ease = Ease::Linear;
    _duration = 4;
    _nextAnimationDelay = 0;
  }
  RotateDirectionType _rotateDirectionType = RotateDirectionType::Forwards;
  RotateAxisType _rotateAxisType = RotateAxisType::Z;
  Vector3 SourceRotation() const { return _sourceRotation; }
  Vector3 EulerAngles() const { return _euler; }

 protected:
  void CaptureSource() override;
  void BeforeFirstCycle() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  void ApplyEuler(Vector3 euler);
  Vector3 _sourceRotation;
  Vector3 _sourceScale{1, 1, 1};
  Vector3 _euler;
  Vector3 _target;
};

}  // namespace jk
