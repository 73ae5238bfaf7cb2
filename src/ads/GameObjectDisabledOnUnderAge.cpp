/*
 * Switches its object off for YoungerThanThirteen, and on for every other range or when no privacy
 * controller exists.
 */
#include "ads/GameObjectDisabledOnUnderAge.h"

#include "ads/UIPrivacyController.h"
#include "platform/core/GameObject.h"

namespace jk {

void GameObjectDisabledOnUnderAge::DisabledOnUnderAge() {
  UIPrivacyController* privacy = UIPrivacyController::Instance();
  bool child = privacy && privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen;
  gameObject().SetActive(!child);
}

}  // namespace jk
