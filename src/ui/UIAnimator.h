#pragma once
// Slides or scales a screen's panel in and out on real time, so screens animate while the
// game is paused, and places the shared dimmed background behind its screen.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace jk {

class Button;
class RectTransform;

class UIAnimator : public ComponentOf<UIAnimator> {
 public:
  enum class DisplayAnimationType : int32_t {
    TopToCenter = 0, RightToCenter = 1, BottomToCenter = 2, LeftToCenter = 3,
    ScaleSmallToNormalAtCenter = 4, ScaleBigToNormalAtCenter = 5,
  };
  enum class HideAnimationType : int32_t {
    CenterToTop = 0, CenterToRight = 1, CenterToBottom = 2, CenterToLeft = 3,
    ScaleNormalToSmallAtCenter = 4, ScaleNormalToBigAtCenter = 5,
  };
  static bool ParseDisplayAnimation(std::string_view name, DisplayAnimationType* out);
  static bool ParseHideAnimation(std::string_view name, HideAnimationType* out);

  void DisplayAnimation();
  void HideAnimation();
  void DisplayBackgroundAnimation();
  void HideBackgroundAnimation();
  void DisplayUI();
  void HideUI();
  void DisplayUIAndHideOthers();

  // The panel that moves: the first child's layout rectangle.
  RectTransform* Panel();

  DisplayAnimationType _displayAnimation = DisplayAnimationType::ScaleSmallToNormalAtCenter;
  HideAnimationType _hideAnimation = HideAnimationType::ScaleNormalToSmallAtCenter;
  Ease _displayEase = Ease::OutBack;
  Ease _hideEase = Ease::OutBack;
  float _displayDuration = 0.14f;
  float _hideDuration = 0.09f;

 protected:
  void Awake() override;

 private:
  void TakeReferences();
  void Show(RectTransform& panel, bool on);
  bool _shown = true;
  RectTransform* _backgroundRectTransform = nullptr;
  Button* _backgroundButton = nullptr;
  RectTransform* _uiRectTransform = nullptr;
};

}  // namespace jk
