/*
 * Scales to a peak and back to the captured source scale, one _duration each way; reset restores
 * it at once.
 */
#include "ui/animation/UIRectTransformScaleAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void UIRectTransformScaleAnimator::CaptureSource() { _sourceScale = transform().LocalScale(); }

void UIRectTransformScaleAnimator::BuildCycle(Sequence& cycle) {
  // Only x and y pulse; z stays at its source value.
  Vector3 peak{_animationScale.x, _animationScale.y, _sourceScale.z};
  cycle.Append(Tweens::Scale(transform(), peak, _duration).SetEase(_ease));
  cycle.Append(Tweens::Scale(transform(), _sourceScale, _duration).SetEase(_ease));
}

void UIRectTransformScaleAnimator::ResetToSource() { transform().SetLocalScale(_sourceScale); }

}  // namespace jk
