/*
 * Turns the element to the z of the animation angle and back to the z captured as source, one
 * _duration each way; reset sets that angle at once, without a tween.
 */
#include "ui/animation/UIRectTransformRotationAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void UIRectTransformRotationAnimator::CaptureSource() { _sourceRotation = {0, 0, transform().Rotation()}; }

void UIRectTransformRotationAnimator::BuildCycle(Sequence& cycle) {
  cycle.Append(Tweens::Rotate(transform(), _animationRotation.z, _duration).SetEase(_ease));
  cycle.Append(Tweens::Rotate(transform(), _sourceRotation.z, _duration).SetEase(_ease));
}

void UIRectTransformRotationAnimator::ResetToSource() { transform().SetRotation(_sourceRotation.z); }

}  // namespace jk
