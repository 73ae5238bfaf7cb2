#pragma once
// Pulses a plain transform's scale: up to the animation scale and back, then a rest.
#include "ui/animation/ScaleAnimator.h"

namespace jk {

class TransformScaleAnimator : public ComponentOf<TransformScaleAnimator, ScaleAnimator> {};

}  // namespace jk
