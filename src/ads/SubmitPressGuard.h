#pragma once
// Sits on each submit button of the age gate and notes the frame a finger came down on it.
// A press that ends a half-typed year (a tap anywhere ends the edit) corrects the year and
// may make the button usable within that same frame; such a press must not submit.
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace jk {

class SubmitPressGuard : public ComponentOf<SubmitPressGuard>, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData& e) override;
};

}  // namespace jk
