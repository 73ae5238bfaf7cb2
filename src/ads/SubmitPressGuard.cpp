/*
 * Stamps the press's frame number on the gate controller, whose SubmitPrivacy compares it with
 * _correctedFrame.
 */
#include "ads/SubmitPressGuard.h"

#include "ads/UIPrivacyController.h"
#include "platform/core/Time.h"

namespace jk {

void SubmitPressGuard::OnPointerDown(PointerEventData&) {
  if (UIPrivacyController* p = UIPrivacyController::Instance()) p->_submitPressFrame = Time::FrameCount();
}

}  // namespace jk
