#pragma once
// Tints an image to the animation colour and back, then a rest.
#include "ui/animation/ColorAnimator.h"

namespace jk {

class UIImageColorAnimator : public ComponentOf<UIImageColorAnimator, ColorAnimator> {
 protected:
  Graphic* FindGraphic() const override;
};

}  // namespace jk
