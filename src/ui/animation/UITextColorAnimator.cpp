/*
 * Gives the inherited colour animation this object's Text to tint.
 */
#include "ui/animation/UITextColorAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace jk {

Graphic* UITextColorAnimator::FindGraphic() const { return GetComponent<Text>(); }

}  // namespace jk
