/*
 * Splits the screen's interface by direction: the Set and Switch methods carry a choice into the
 * save record, while UpdateGameUI and the private Setup methods carry the record back to sound and
 * widgets. _uiOptionsType decides which set of widget pointers is used.
 */
#pragma once
// Music, sound effects, vibration and tutorial settings of the save record, and the way to
// a game reset. Two layouts: sliders and toggles, or four picture buttons.
#include <cstdint>

#include "ui/UIScreen.h"

namespace jk {

class Image;
class Slider;
class Toggle;
struct Sprite;

class UIOptions : public ComponentOf<UIOptions, UIScreen> {
 public:
  enum class UIOptionsType : int32_t { Default = 0, Image = 1 };

  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Options; }
  UIOptionsType CurrentUIOptions() const { return _uiOptionsType; }
  void SetBackgroundMusicVolume(float volume);
  void SetSoundEffectsVolume(float volume);
  void SwitchBackgroundMusic();
  void SwitchSoundEffects();
  void SwitchVibrate();
  void SwitchTutorial();
  void ConfirmResetGame();
  void UpdateGameUI();

  // Default uses the sliders and toggles, Image the pictures and sprites; the other layout's
  // pointers can stay null.
  UIOptionsType _uiOptionsType = UIOptionsType::Default;
  Slider* _backgroundMusicSlider = nullptr;
  Slider* _soundEffectsSlider = nullptr;
  Toggle* _vibrateToggle = nullptr;
  Toggle* _tutorialToggle = nullptr;
  jk::Image* _musicImage = nullptr;
  jk::Image* _soundImage = nullptr;
  jk::Image* _vibrateImage = nullptr;
  jk::Image* _tutorialImage = nullptr;
  // Each on/off pair holds the two faces of one picture button, chosen by the matching enabled
  // flag.
  Sprite* _musicOnSprite = nullptr;
  Sprite* _musicOffSprite = nullptr;
  Sprite* _soundOnSprite = nullptr;
  Sprite* _soundOffSprite = nullptr;
  Sprite* _vibrateOnSprite = nullptr;
  Sprite* _vibrateOffSprite = nullptr;
  Sprite* _tutorialOnSprite = nullptr;
  Sprite* _tutorialOffSprite = nullptr;

 private:
  void SetupBackgroundMusic();
  void SetupSoundEffects();
  void SetupVibrate();
  void SetupTutorial();
};

}  // namespace jk
