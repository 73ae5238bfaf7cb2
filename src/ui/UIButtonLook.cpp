#include "ui/UIButtonLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

void UIButtonLook::Awake() {
  // Found again on every copy, so a row cloned from a template styles its own button.
  _button = GetComponent<Button>();
  _image = GetComponent<Image>();
  _caption = gameObject().GetComponentInChildren<Text>(true);
  _shown = -1;
}

void UIButtonLook::OnEnable() {
  _shown = -1;
  Update();
}

void UIButtonLook::Update() {
  if (!_button) return;
  bool on = _button->Interactable();
  if (_shown != static_cast<int>(on)) Apply(on);
}

void UIButtonLook::Apply(bool interactable) {
  _shown = interactable;
  if (_image && _sprite && _disabledSprite) _image->SetSprite(interactable ? _sprite : _disabledSprite);
  if (_caption && _tintCaption) _caption->SetColor(interactable ? _captionColor : _disabledCaptionColor);
}

}  // namespace jk
