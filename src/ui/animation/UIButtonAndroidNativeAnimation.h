#pragma once
// A touch ripple on a button: a circle appears where the finger went down on the button,
// grows and fades out, in real time so that it plays on paused screens too.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace jk {

class Button;
class Image;
class RectTransform;
class Transform;

class UIButtonAndroidNativeAnimation : public ComponentOf<UIButtonAndroidNativeAnimation>, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData& e) override;

  // Gives a button its ripple: a clipped layer under its label holding the circle.
  static UIButtonAndroidNativeAnimation& AddTo(Button& button);
  // Every button below root that is seen (its picture not fully clear) and has none yet.
  static int AddToEveryButton(Transform& root);

  // Editor-set.
  Color _pressedColor = Color::White();
  Image* _circleImage = nullptr;
  float _animationDuration = 0.5f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  RectTransform* _circleRectTransform = nullptr;
  Button* _button = nullptr;
  bool _enabledOnce = false;
};

}  // namespace jk
