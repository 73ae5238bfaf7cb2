/*
 * Moves settings between the save record, the audio controller and the widgets of the layout in
 * use. The Switch methods write the record first and then call the matching Setup method, which
 * reads it back and shows the result; the two volume setters apply their value directly instead.
 * The picture layout takes loudness from the enabled flags, the default layout from the stored
 * volumes. Writing to disk is left to Hide.
 */
#include "ui/UIOptions.h"

#include "audio/AudioController.h"
#include "game/SaveSeam.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "ui/UIConfirm.h"

namespace jk {

namespace {

void Click() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
}
void MusicVolume(float v) {
  if (AudioController* audio = AudioController::Instance()) audio->SetBackgroundMusicVolume(v);
}
void EffectsVolume(float v) {
  if (AudioController* audio = AudioController::Instance()) audio->SetSoundEffectsVolume(v);
}
void Picture(Image* image, bool on, Sprite* onSprite, Sprite* offSprite) {
  if (image) image->SetSprite(on ? onSprite : offSprite);
}

}  // namespace

void UIOptions::Display(bool displayUIBackground) { DisplaySteps(displayUIBackground); }

// Option changes reach the disk here, or with the next save made elsewhere.
void UIOptions::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  Save::SaveGame();
}

// Leaves the slider alone: the sound and the record change here, not the widget.
void UIOptions::SetBackgroundMusicVolume(float volume) {
  MusicVolume(volume);
  Save::Data().BackgroundMusicVolume = volume;
}

void UIOptions::SetSoundEffectsVolume(float volume) {
  EffectsVolume(volume);
  Save::Data().SoundEffectsVolume = volume;
}

void UIOptions::SwitchBackgroundMusic() {
  Click();
  Save::Data().BackgroundMusicEnabled = !Save::Data().BackgroundMusicEnabled;
  SetupBackgroundMusic();
}

void UIOptions::SwitchSoundEffects() {
  Click();
  Save::Data().SoundEffectsEnabled = !Save::Data().SoundEffectsEnabled;
  SetupSoundEffects();
}

void UIOptions::SwitchVibrate() {
  Click();
  SaveGameData& r = Save::Data();
  // A picture button holds no state, so the record is flipped. A toggle carries its own state,
  // which is copied, so record and toggle cannot drift apart. With no toggle set in the default
  // layout the setting stays as it was.
  if (_uiOptionsType == UIOptionsType::Image) r.VibrateEnabled = !r.VibrateEnabled;
  else if (_vibrateToggle) r.VibrateEnabled = _vibrateToggle->IsOn();
  SetupVibrate();
}

void UIOptions::SwitchTutorial() {
  Click();
  SaveGameData& r = Save::Data();
  if (_uiOptionsType == UIOptionsType::Image) r.TutorialEnabled = !r.TutorialEnabled;
  else if (_tutorialToggle) r.TutorialEnabled = _tutorialToggle->IsOn();
  SetupTutorial();
}

void UIOptions::SetupBackgroundMusic() {
  const SaveGameData& r = Save::Data();
  if (_uiOptionsType == UIOptionsType::Image) {
    // The stored volume plays no part in this layout: with a volume of 0.3 on record, enabled
    // music still plays at 1.0 and disabled music at 0.
    MusicVolume(r.BackgroundMusicEnabled ? 1.0f : 0.0f);
    Picture(_musicImage, r.BackgroundMusicEnabled, _musicOnSprite, _musicOffSprite);
    return;
  }
  MusicVolume(r.BackgroundMusicVolume);
  if (_backgroundMusicSlider) _backgroundMusicSlider->SetValue(r.BackgroundMusicVolume);
}

void UIOptions::SetupSoundEffects() {
  const SaveGameData& r = Save::Data();
  if (_uiOptionsType == UIOptionsType::Image) {
    EffectsVolume(r.SoundEffectsEnabled ? 1.0f : 0.0f);
    Picture(_soundImage, r.SoundEffectsEnabled, _soundOnSprite, _soundOffSprite);
    return;
  }
  EffectsVolume(r.SoundEffectsVolume);
  if (_soundEffectsSlider) _soundEffectsSlider->SetValue(r.SoundEffectsVolume);
}

// The toggles are set without their change event: showing the stored state is not a switch.
void UIOptions::SetupVibrate() {
  const SaveGameData& r = Save::Data();
  if (_uiOptionsType == UIOptionsType::Default) {
    if (_vibrateToggle) _vibrateToggle->SetIsOnWithoutNotify(r.VibrateEnabled);
  } else {
    Picture(_vibrateImage, r.VibrateEnabled, _vibrateOnSprite, _vibrateOffSprite);
  }
}

void UIOptions::SetupTutorial() {
  const SaveGameData& r = Save::Data();
  if (_uiOptionsType == UIOptionsType::Default) {
    if (_tutorialToggle) _tutorialToggle->SetIsOnWithoutNotify(r.TutorialEnabled);
  } else {
    Picture(_tutorialImage, r.TutorialEnabled, _tutorialOnSprite, _tutorialOffSprite);
  }
}

// Brings sound and widgets in line with the record after it has changed as a whole, for whichever
// layout is set.
void UIOptions::UpdateGameUI() {
  SetupBackgroundMusic();
  SetupSoundEffects();
  SetupVibrate();
  SetupTutorial();
}

void UIOptions::ConfirmResetGame() {
  // The controller or its confirm dialog may be absent; the request is then dropped without a
  // reset.
  if (UIController* ui = UIController::Instance())
    if (ui->GetUIConfirm()) ui->GetUIConfirm()->ResetGame();
}

}  // namespace jk
