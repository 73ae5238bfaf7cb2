#pragma once
// Pulses the layout rectangle's scale: up to the animation scale and back, then a rest.
#include "ui/animation/ScaleAnimator.h"

namespace jk {

class UIRectTransformScaleAnimator : public ComponentOf<UIRectTransformScaleAnimator, ScaleAnimator> {};

}  // namespace jk
