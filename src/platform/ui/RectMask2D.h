#pragma once
// Clips everything below its object to its rectangle, for drawing and for touches alike.
// The clip is the rectangle's screen box; a rotated mask clips to its bounds.
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace jk {

class RectMask2D : public ComponentOf<RectMask2D> {
 public:
  static constexpr int kHotSlot = 2;

 protected:
  void Awake() override { RectTransform::Of(gameObject()); }
};

}  // namespace jk
