/*
 * Opens the maker's store or social page at a button press, building each address from the host,
 * name and id settings around fixed paths.
 */
#include "ui/UICredits.h"

#include "audio/AudioController.h"
#include "platform/device/Application.h"
#include "ui/ScreenCalls.h"

namespace jk {

namespace {
void Click() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
}
}  // namespace

void UICredits::VestrelGames() {
  Click();
  // The editor takes the Android branch whatever platform it reports. On a platform that is
  // neither phone, the click sounds and no page opens.
  RuntimePlatform p = ScreenCalls::Platform();
  if (p == RuntimePlatform::Android || ScreenCalls::InEditor())
    Application::OpenURL(_androidStoreHost + "/store/apps/developer?id=" + _androidDeveloperName);
  else if (p == RuntimePlatform::IPhonePlayer)
    Application::OpenURL(_iOSStoreHost + "/ca/developer/" + _iOSDeveloperName + "/id" + _iOSDeveloperID + "?mt=8");
}

void UICredits::VestrelGamesFacebook() {
  Click();
  Application::OpenURL(_facebookHost + "/pg/" + _facebookPageName + "-" + _facebookPageID + "/about/");
}

}  // namespace jk
