#pragma once
// Tints a label to the animation colour and back, then a rest.
#include "ui/animation/ColorAnimator.h"

namespace jk {

class UITextColorAnimator : public ComponentOf<UITextColorAnimator, ColorAnimator> {
 protected:
  Graphic* FindGraphic() const override;
};

}  // namespace jk
