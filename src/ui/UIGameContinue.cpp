/*
 * Offers one continue against a countdown and reports the outcome to WorldController. Display
 * either refuses at once or pauses the game and starts the timer, Update runs the timer down and
 * asks UIController to hide the screen, and Hide settles the answer. Hide reports a failed
 * continue unless _selectedYes is set, so Yes sets that flag before it asks for the hide. The No
 * button runs on its own delay and fade, started by Display and undone by Hide.
 */
#include "ui/UIGameContinue.h"

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "ui/ScreenCalls.h"

namespace jk {

void UIGameContinue::Awake() {
  UIScreen::Awake();
  // Both bars go off before the chosen one goes on, so the state they were saved in does not
  // matter.
  if (_rectangleProgressBarGameObject) _rectangleProgressBarGameObject->SetActive(false);
  if (_radialProgressBarGameObject) _radialProgressBarGameObject->SetActive(false);
  if (_progressBarType == ProgressBarType::Radial) {
    if (_radialProgressBarGameObject) _radialProgressBarGameObject->SetActive(true);
    _progressBarImage = _radialProgressBarImage;
  } else {
    if (_rectangleProgressBarGameObject) _rectangleProgressBarGameObject->SetActive(true);
    _progressBarImage = _rectangleProgressBarImage;
  }
}

void UIGameContinue::Display(bool displayUIBackground) {
  GameController* gc = GameController::Instance();
  // Without a connection, or on a phone with no video loaded, the offer could not be honoured.
  // Marking it used sends it down the same refusal path as a second request.
  if (gc && !gc->CheckInternetAvailability()) _gameContinueUsed = true;  // C1
  RuntimePlatform p = ScreenCalls::Platform();
  if ((p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer) && !ScreenCalls::IsRewardBasedVideoAdLoaded())
    _gameContinueUsed = true;  // C2
  if (_gameContinueUsed) {     // C3
    if (WorldController* world = WorldController::Instance()) world->UIGameContinueFailed();
    return;
  }
  DisplaySteps(displayUIBackground);  // C4
  ScreenCalls::CustomEvent("UIGameContinue");  // C5
  if (gc) gc->SetScore(Save::Data().Score, 0);
  _timer = _maxTime;  // C6
  _timerEnabled = true;
  // Used up by being offered, not by being accepted: a declined offer is not repeated until
  // GameContinueReset.
  _gameContinueUsed = true;
  if (gc) gc->PauseGame();
  // Clears what an earlier display left behind. While _noButtonDelayStarted is still set,
  // DisplayNoButtonOnDelay returns without starting the delay.
  HideNoButton();  // C7
  DisplayNoButtonOnDelay();
}

void UIGameContinue::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);  // N1
  if (GameController* gc = GameController::Instance()) gc->ResumeGame();  // N2
  HideNoButton();  // N3
  _timerEnabled = false;
  if (!_selectedYes)  // N4
    if (WorldController* world = WorldController::Instance()) world->UIGameContinueFailed();
  // Cleared after the test, so the next offer again counts as declined until Yes is pressed.
  _selectedYes = false;  // N5
}

// Real time: the board is paused behind the offer.
void UIGameContinue::Update() {
  if (!_timerEnabled) return;
  _timer -= Time::UnscaledDeltaTime();
  bool timeUp = _timer < 0;
  // With 10 s in total and 2.5 s left the fraction is 0.25: a draining bar shows 0.25, one that
  // counts up shows 0.75.
  float fraction = _timer / _maxTime;
  if (!timeUp) {
    if (_countUp) {
      _amount = 1 - fraction;
      // Both directions stop at the same moment, when 0.008 of the time is left: 0.08 s out of 10.
      timeUp = _amount >= 0.992f;
    } else {
      _amount = fraction;
      timeUp = _amount <= 0.008f;
    }
    SetProgressBarAmount(_amount);
  }
  if (timeUp) {
    // Switched off before the hide is requested, so the next update cannot request it again.
    _timerEnabled = false;
    if (UIController* ui = UIController::Instance()) ui->UIHide();
  }
}

void UIGameContinue::SetProgressBarAmount(float amount) {
  if (_progressBarImage) _progressBarImage->SetFillAmount(amount);
}

void UIGameContinue::Yes() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
  _timerEnabled = false;
  _selectedYes = true;
  UIController* ui = UIController::Instance();
  GameController* gc = GameController::Instance();
  if (ScreenCalls::InEditor()) {
    if (ui) ui->UIHide();
    GameContinue();
    return;
  }
  // Like the editor, a debug build grants the go without a video, and a missing GameController is
  // treated the same way.
  if (!gc || gc->Build() == GameController::BuildType::DebugBuild) {
    if (ui) ui->UIHide();
    GameContinue();
    if (gc) gc->ResumeGame();
    return;
  }
  // The video's handler closes the screen when it ends, granted or not.
  ScreenCalls::DisplayRewardBasedVideo(ScreenCalls::RewardBasedVideoAdType::GameContinue);
}

void UIGameContinue::GameContinue() {
  _gameContinueUsed = true;
  if (WorldController* world = WorldController::Instance()) world->UIGameContinuePassed();
}

void UIGameContinue::DisplayNoButtonOnDelay() {
  if (_noButtonDelayStarted) return;
  _noButtonDelayStarted = true;
  _noButtonDelayRoutine = StartRoutine(NoButtonDelay());
}

Routine UIGameContinue::NoButtonDelay() {
  // Waits in real time, since Display has paused the game while the offer is up.
  co_await WaitRealSeconds{0.7f};
  _displayingNoButton = true;
  if (_noButtonGameObject) _noButtonGameObject->SetActive(true);
  FadeInNoButton();
}

void UIGameContinue::FadeInNoButton() {
  if (!_noButtonGameObject) return;
  // The graphics and their own alphas are collected once, before the first fade changes them. Each
  // fade then scales those values: an alpha of 0.5 at fade 0.4 gives 0.2.
  if (_noButtonGraphics.empty()) {
    _noButtonGameObject->GetComponentsInChildren(_noButtonGraphics);
    for (Graphic* g : _noButtonGraphics) _noButtonAlphas.push_back(g->GetColor().a);
  }
  _noButtonFadeTween.Kill();
  SetNoButtonFade(0);
  _noButtonFadeTween = Tweens::To([this] { return _noButtonFade; }, [this](float f) { SetNoButtonFade(f); }, 1.0f, 0.25f)
                           .SetUpdate(true)
                           .SetTarget(*this);
}

void UIGameContinue::SetNoButtonFade(float f) {
  _noButtonFade = f;
  for (size_t i = 0; i < _noButtonGraphics.size(); ++i) _noButtonGraphics[i]->SetAlpha(_noButtonAlphas[i] * f);
}

void UIGameContinue::HideNoButton() {
  // With no delay routine ever started there is nothing to stop or restore, only the button to
  // hide.
  if (!_noButtonDelayRoutine) {
    if (_noButtonGameObject) _noButtonGameObject->SetActive(false);
    return;
  }
  StopRoutine(_noButtonDelayRoutine);
  _noButtonFadeTween.Kill();
  // Gives each graphic its own alpha back, in case the fade was cut short.
  if (!_noButtonGraphics.empty()) SetNoButtonFade(1);
  _noButtonDelayStarted = false;
  _displayingNoButton = false;
  if (_noButtonGameObject) _noButtonGameObject->SetActive(false);
}

}  // namespace jk
