/*
 * Chains four scale steps: first peak, source, second peak, source. The source scale is captured
 * beforehand, and reset restores it at once.
 */
#include "ui/animation/UIRectTransformDoubleScaleAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void UIRectTransformDoubleScaleAnimator::CaptureSource() { _sourceScale = transform().LocalScale(); }

void UIRectTransformDoubleScaleAnimator::BuildCycle(Sequence& cycle) {
  Transform& t = transform();
  cycle.Append(Tweens::Scale(t, _animationFirstScale, _firstScaleDuration).SetEase(Ease::Linear));
  cycle.Append(Tweens::Scale(t, _sourceScale, _firstScaleDuration).SetEase(Ease::Linear));
  cycle.Append(Tweens::Scale(t, _animationSecondScale, _secondScaleDuration).SetEase(Ease::Linear));
  cycle.Append(Tweens::Scale(t, _sourceScale, _secondScaleDuration).SetEase(Ease::Linear));
  // The steps are linear so that this ease alone shapes the motion; easing them as well would bend
  // it twice.
  cycle.SetEase(_ease);
}

void UIRectTransformDoubleScaleAnimator::ResetToSource() { transform().SetLocalScale(_sourceScale); }

}  // namespace jk
