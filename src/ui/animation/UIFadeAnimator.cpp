/*
 * Swings a label's scale and an image's alpha together, frame by frame. The image's own alpha is
 * the state: it decides when _fade flips, and _fade gives both values their direction.
 */
#include "ui/animation/UIFadeAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"

namespace jk {

void UIFadeAnimator::OnCloned(const CloneMap& map) {
  _buttonImage = map.Remap(_buttonImage);
  _text = map.Remap(_text);
}

void UIFadeAnimator::Rest() {
  if (_text) _text->transform().SetLocalScale({1, 1, 1});
  if (_buttonImage) _buttonImage->SetColor({1, 1, 1, 0.7f});
}

void UIFadeAnimator::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  Rest();
}

void UIFadeAnimator::Update() {
  if (!_text || !_buttonImage) return;
  UIController* ui = UIController::Instance();
  if (!ui || ui->ActiveUI() != UIController::UIType::MainMenu) Rest();
  float a = _buttonImage->Alpha();
  // Between the two bounds the direction is kept. At 0.75 a second the way from 0.25 to 0.85 takes
  // 0.8 s, in which the scale changes by 0.08.
  if (a <= 0.25f) _fade = false;
  else if (a >= 0.85f) _fade = true;
  float dt = Time::DeltaTime();
  float step = _fade ? -1.0f : 1.0f;
  Vector3 scale = _text->transform().LocalScale();
  _text->transform().SetLocalScale({scale.x + step * 0.1f * dt, scale.y + step * 0.1f * dt, 1});
  _buttonImage->SetColor({1, 1, 1, a + step * 0.75f * dt});
}

}  // namespace jk
