#pragma once
// Kicks the scale of a plain transform outward and lets it spring back, then a rest.
#include "ui/animation/PunchScaleAnimator.h"

namespace jk {

class TransformPunchScaleAnimator : public ComponentOf<TransformPunchScaleAnimator, PunchScaleAnimator> {};

}  // namespace jk
