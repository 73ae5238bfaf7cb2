#pragma once
// Asks for a rating with five stars: three or more lead to the store page, fewer to a
// feedback mail. Offered from the fifth round of a run, and again a day after "not now".
#include <string>

#include "ui/UIScreen.h"

namespace jk {

class Button;
class GameObject;
class Image;
class Slider;
class Text;

class UIRateGame : public ComponentOf<UIRateGame, UIScreen> {
 public:
  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::RateGame; }
  bool CanDisplay() const;
  void Yes();
  void No();
  void AndroidSliderValueChangeCheck();
  int StarsLit() const;
  // What the latest submit opened, for tests and the trace.
  const std::string& LastOpenedURL() const { return _lastOpenedURL; }

  GameObject* _androidGameObject = nullptr;
  jk::Image* _androidIconImage = nullptr;
  Text* _androidTitleText = nullptr;
  jk::Image* _androidFirstStarImage = nullptr;
  jk::Image* _androidSecondStarImage = nullptr;
  jk::Image* _androidThirdStarImage = nullptr;
  jk::Image* _androidFourthStarImage = nullptr;
  jk::Image* _androidFifthStarImage = nullptr;
  Slider* _androidStarSlider = nullptr;
  Button* _androidSubmitButton = nullptr;
  Button* _androidSubmitButtonTextButton = nullptr;
  // Settings.
  std::string _feedbackEmail = "feedback@vestrel.example";

 protected:
  void Awake() override;

 private:
  void SetSubmit(bool on);
  Text* _androidSubmitText = nullptr;
  bool _firstStarEnabled = false, _secondStarEnabled = false, _thirdStarEnabled = false, _fourthStarEnabled = false,
       _fifthStarEnabled = false;
  std::string _lastOpenedURL;
};

}  // namespace jk
