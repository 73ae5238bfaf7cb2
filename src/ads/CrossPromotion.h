#pragma once
// One of the main menu's places where another game of ours slides in: it only knows the
// picture element that shows that game's icon.
#include "platform/core/Component.h"

namespace jk {

class RawImage;

class CrossPromotion : public ComponentOf<CrossPromotion> {
 public:
  RawImage* RawIconImage() const { return _rawIconImage; }

  RawImage* _rawIconImage = nullptr;
};

}  // namespace jk
