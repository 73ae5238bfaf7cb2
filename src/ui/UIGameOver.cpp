/*
 * Closes out a round: shows the scores, brings the save up to date, then chooses the dialogs and
 * ads that follow. Both score texts read the save data, so the high score is raised before they
 * are set. Display pauses the game as its last step and Hide resumes it.
 */
#include "ui/UIGameOver.h"

#include "audio/AudioController.h"
#include "game/FairnessController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/ui/Text.h"
#include "progress/MissionController.h"
#include "ui/ScreenCalls.h"
#include "ui/UIConfirm.h"
#include "ui/UIRateGame.h"

namespace jk {

void UIGameOver::Display(bool displayUIBackground) {
  SaveGameData& r = Save::Data();
  GameController* gc = GameController::Instance();
  DisplaySteps(displayUIBackground);  // G1
  if (gc) gc->SetScore(r.Score, 0);   // G2
  if (r.HighScore < r.Score) {        // G3
    r.HighScore = r.Score;
    Save::SaveGame();
  }
  SetScoreText();  // G4
  SetHighScoreText();
  if (AudioController* audio = AudioController::Instance()) audio->SetAudioToNormalValue();  // G5
  if (gc) gc->IncrementGameOverCounter();  // G6
  // Newest first, ten at most: an eleventh entry pushes out the oldest at the back.
  r.GameOverScoreList.insert(r.GameOverScoreList.begin(), r.Score);  // G7
  if (r.GameOverScoreList.size() > 10) r.GameOverScoreList.pop_back();
  Save::SaveGame();  // G8
  if (FairnessController* fairness = FairnessController::Instance()) fairness->AdjustFairness();  // G9
  // Drops by one per round and stops at zero: 2, 1, 0, 0.
  if (r.AdsDelayCounter >= 1) {  // G10
    --r.AdsDelayCounter;
    Save::SaveGame();
  }
  ScreenCalls::CheckInternetConnectionAndRequest();  // G11
  UIController* ui = UIController::Instance();
  MissionController* missions = MissionController::Instance();
  if (missions && missions->MissionCompleteDuringGameplay()) {  // G12
    if (ui && ui->GetUIConfirm()) ui->GetUIConfirm()->MissionComplete();
    // Reset once the dialog has been requested, so a finished mission is announced a single time.
    missions->ResetMissionCompleteDuringGameplay();
  }
  UIRateGame* rate = ui ? ui->GetUIRateGame() : nullptr;
  if (rate && rate->CanDisplay()) {  // G13
    // On an iPhone the rate screen is not opened from here, yet the interstitial is still passed
    // over.
    if (ScreenCalls::Platform() != RuntimePlatform::IPhonePlayer) ui->DisplayUIRateGame();
  } else {
    // The banner comes down before the interstitial; G14 puts it back if CanDisplay still says no.
    ScreenCalls::HideBanner();
    ScreenCalls::DisplayInterstitial();
  }
  if (!rate || !rate->CanDisplay()) ScreenCalls::DisplayBanner();  // G14
  ScreenCalls::CustomEvent("UIGameOver");  // G15
  if (gc) gc->PauseGame();  // G16
}

void UIGameOver::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);  // E1
  if (GameController* gc = GameController::Instance()) gc->ResumeGame();  // E2
  ScreenCalls::HideBanner();  // E3
}

void UIGameOver::SetScoreText() {
  if (_scoreText) _scoreText->SetText("Score: " + GameController::NumberToStringCommaNumber(Save::Data().Score));
}

void UIGameOver::SetHighScoreText() {
  if (_highScoreText)
    _highScoreText->SetText("High Score: " + GameController::NumberToStringCommaNumber(Save::Data().HighScore));
}

}  // namespace jk
