/*
 * Turns a slider position into zero to five lit stars and the submit button's state, then turns
 * the answer into an address to open. CanDisplay guards the showing, and both answers feed it: Yes
 * clears the enabled flag, No moves the next show time ahead. Either one saves the record before
 * closing the screen. Hide puts stars, slider and buttons back to unrated, so the next showing
 * starts from zero.
 */
#include "ui/UIRateGame.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/crypto/UrlEscape.h"
#include "platform/device/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/LocalTime.h"
#include "ui/ScreenCalls.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

const Color kLit = ColorExtension::HexToColor("#009688FF");
const Color kGrey = ColorExtension::HexToColor("#DBDBDBFF");
constexpr int32_t kYoungerThanThirteen = 1;

}  // namespace

void UIRateGame::Awake() {
  UIScreen::Awake();
  if (GameController* gc = GameController::Instance(); gc && gc->DefaultIconSprite() && _androidIconImage)
    _androidIconImage->SetSprite(gc->DefaultIconSprite());
  if (_androidTitleText) _androidTitleText->SetText("Enjoying " + Application::ProductName() + "?");
  if (_androidSubmitButtonTextButton) _androidSubmitText = _androidSubmitButtonTextButton->gameObject().GetComponentInChildren<Text>(true);
  if (_androidSubmitText) _androidSubmitText->SetColor(kGrey);
  if (_androidStarSlider) _androidStarSlider->OnValueChanged().AddListener([this](float) { AndroidSliderValueChangeCheck(); });
  SetSubmit(false);
  RuntimePlatform p = ScreenCalls::Platform();
  if (_androidGameObject) {
    if (p == RuntimePlatform::Android || ScreenCalls::InEditor()) _androidGameObject->SetActive(true);
    else if (p == RuntimePlatform::IPhonePlayer) _androidGameObject->SetActive(false);
  }
}

bool UIRateGame::CanDisplay() const {
  const SaveGameData& r = Save::Data();
  if (!r.UIRateGameEnabled) return false;
  if (r.AgeRangeType == kYoungerThanThirteen) return false;
  // Not offered while the next show time is still ahead. Compared, not subtracted: a stored
  // time at either end of its range would push the difference out of range.
  if (r.UIRateGameNextShowTime > LocalTime::NowTicks()) return false;
  GameController* gc = GameController::Instance();
  // The count must reach 5: four rounds are refused, and so is a missing controller.
  return gc && gc->GamePlayCounter() >= 5;
}

void UIRateGame::Display(bool displayUIBackground) {
  if (!CanDisplay()) return;
  DisplaySteps(displayUIBackground);
}

void UIRateGame::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  _firstStarEnabled = _secondStarEnabled = _thirdStarEnabled = _fourthStarEnabled = _fifthStarEnabled = false;
  if (_androidSubmitText) _androidSubmitText->SetColor(kGrey);
  if (_androidStarSlider) {
    // A slider already at 0 has no change to report, so the stars are repainted by a direct call;
    // otherwise moving it to 0 leaves that to the listener added in Awake.
    if (_androidStarSlider->Value() == 0) AndroidSliderValueChangeCheck();
    else _androidStarSlider->SetValue(0);
  }
  SetSubmit(false);
}

void UIRateGame::SetSubmit(bool on) {
  if (_androidSubmitButton) _androidSubmitButton->SetInteractable(on);
  if (_androidSubmitButtonTextButton) _androidSubmitButtonTextButton->SetInteractable(on);
}

int UIRateGame::StarsLit() const {
  // A lit star adds 1, and since stars fill from the first on, the sum is the rating itself.
  return _firstStarEnabled + _secondStarEnabled + _thirdStarEnabled + _fourthStarEnabled + _fifthStarEnabled;
}

void UIRateGame::AndroidSliderValueChangeCheck() {
  float v = _androidStarSlider ? _androidStarSlider->Value() : 0;
  // Upper bounds are inclusive and tested from the lowest up: 0.5 fails 0.4 but fits 0.63, giving
  // 3 stars, and 0.9 exceeds them all, giving 5. Values up to 0.001 count as no star, so rounding
  // near zero lights nothing.
  int stars = v <= 0.001f ? 0 : v <= 0.16f ? 1 : v <= 0.4f ? 2 : v <= 0.63f ? 3 : v <= 0.85f ? 4 : 5;
  _firstStarEnabled = stars >= 1;
  _secondStarEnabled = stars >= 2;
  _thirdStarEnabled = stars >= 3;
  _fourthStarEnabled = stars >= 4;
  _fifthStarEnabled = stars >= 5;
  bool on = stars > 0;
  SetSubmit(on);
  if (_androidSubmitText) _androidSubmitText->SetColor(on ? kLit : kGrey);
  jk::Image* images[] = {_androidFirstStarImage, _androidSecondStarImage, _androidThirdStarImage,
                         _androidFourthStarImage, _androidFifthStarImage};
  for (int i = 0; i < 5; ++i)
    if (images[i]) images[i]->SetColor(i < stars ? kLit : kGrey);
}

void UIRateGame::Yes() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
  RuntimePlatform p = ScreenCalls::Platform();
  bool android = p == RuntimePlatform::Android || ScreenCalls::InEditor();
  GameController* gc = GameController::Instance();
  SaveGameData& r = Save::Data();
  // Cleared first, because a high rating on another platform or without a controller finds no
  // store address; then nothing is opened.
  _lastOpenedURL.clear();
  if (_firstStarEnabled && _secondStarEnabled && _thirdStarEnabled) {
    // The iOS suffix begins with '&', so the address from the controller must already carry a
    // query.
    if (android && gc) _lastOpenedURL = gc->AndroidURL();
    else if (p == RuntimePlatform::IPhonePlayer && gc) _lastOpenedURL = gc->IOSURL() + "&action=write-review";
  } else {
    std::string subject = android                             ? Application::ProductName() + " Issue - Android V" + r.Version
                          : p == RuntimePlatform::IPhonePlayer ? Application::ProductName() + " Issue - iOS V" + r.Version
                                                               : std::string();
    // Subject and body are percent-encoded so that their spaces and punctuation cannot break up
    // the mail link.
    _lastOpenedURL =
        "mailto:" + _feedbackEmail + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode("Please tell us your issue: ");
  }
  if (!_lastOpenedURL.empty()) Application::OpenURL(_lastOpenedURL);
  // Set whichever way the answer went: a feedback mail ends the offers just as a store visit does.
  r.UIRateGameEnabled = false;
  Save::SaveGame();
  if (UIController* ui = UIController::Instance()) ui->UIHide();
}

void UIRateGame::No() {
  // 1440 minutes make one day; CanDisplay refuses while this time is ahead and lets it pass from
  // the moment it is reached.
  Save::Data().UIRateGameNextShowTime = LocalTime::NowTicks() + 1440 * LocalTime::kTicksPerMinute;
  Save::SaveGame();
  if (UIController* ui = UIController::Instance()) ui->UIHide();
}

}  // namespace jk
