/*
 * Builds each pulse as two scale tweens, out to a peak and back to the captured scale.
 */
#include "ui/animation/ScaleAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void ScaleAnimator::CaptureSource() { _sourceScale = transform().LocalScale(); }

void ScaleAnimator::BuildCycle(Sequence& cycle) {
  // The animation scale is the goal itself, not a factor, and z keeps its captured value.
  Vector3 peak{_animationScale.x, _animationScale.y, _sourceScale.z};
  cycle.Append(Tweens::Scale(transform(), peak, _duration).SetEase(_ease));
  cycle.Append(Tweens::Scale(transform(), _sourceScale, _duration).SetEase(_ease));
}

void ScaleAnimator::ResetToSource() { transform().SetLocalScale(_sourceScale); }

}  // namespace jk
