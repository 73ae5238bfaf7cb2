/*
 * Deactivates its object in Awake unless the platform is IPhonePlayer; nothing here reactivates
 * it.
 */
#include "ads/GameObjectDisabledNotOnIOS.h"

#include "platform/core/GameObject.h"
#include "platform/device/Application.h"

namespace jk {

void GameObjectDisabledNotOnIOS::Awake() {
  if (Application::Platform() != RuntimePlatform::IPhonePlayer) gameObject().SetActive(false);
}

}  // namespace jk
