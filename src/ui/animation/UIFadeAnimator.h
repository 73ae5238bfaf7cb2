#pragma once
// The main menu's breathing element: a label that grows and shrinks slowly while the image
// behind it fades in and out. Away from the main menu it rests.
#include "platform/core/Component.h"

namespace jk {

class Image;
class Text;

class UIFadeAnimator : public ComponentOf<UIFadeAnimator> {
 public:
  // Editor-set.
  Image* _buttonImage = nullptr;
  Text* _text = nullptr;
  bool _fade = false;  // fading out; false while fading in

 protected:
  void OnEnable() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Rest();
  bool _enabledOnce = false;
};

}  // namespace jk
