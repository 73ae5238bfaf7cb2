#include "ui/animation/PunchScaleAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void PunchScaleAnimator::CaptureSource() { _sourceScale = transform().LocalScale(); }

void PunchScaleAnimator::BuildCycle(Sequence& cycle) {
  // Each cycle punches from the rest scale, so a stopped spring never drifts.
  transform().SetLocalScale(_sourceScale);
  cycle.Append(Tweens::PunchScale(transform(), _animationPunchScale, _duration, _animationVibrato, _animationElasticity)
                   .SetEase(_ease));
}

void PunchScaleAnimator::ResetToSource() { transform().SetLocalScale(_sourceScale); }

}  // namespace jk
