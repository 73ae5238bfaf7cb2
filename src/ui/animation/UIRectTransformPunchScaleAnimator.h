#pragma once
// Kicks the scale of a layout rectangle outward and lets it spring back, then a rest.
#include "ui/animation/PunchScaleAnimator.h"

namespace jk {

class UIRectTransformPunchScaleAnimator : public ComponentOf<UIRectTransformPunchScaleAnimator, PunchScaleAnimator> {};

}  // namespace jk
