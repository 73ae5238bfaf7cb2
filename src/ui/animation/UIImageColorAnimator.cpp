/*
 * Supplies the inherited colour animation with this object's Image as its graphic.
 */
#include "ui/animation/UIImageColorAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace jk {

Graphic* UIImageColorAnimator::FindGraphic() const { return GetComponent<Image>(); }

}  // namespace jk
