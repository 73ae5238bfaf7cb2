/*
 * Plays a growing, fading circle where a button is pressed. AddTo builds a masked layer and a
 * circle under the button and connects them to the component; AddToEveryButton does so for a whole
 * tree. Each press then reuses that one circle: OnPointerDown sizes it, moves it to the touch,
 * resets scale and alpha, and starts two tweens that ignore the time scale.
 */
#include "ui/animation/UIButtonAndroidNativeAnimation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UIButtonAndroidNativeAnimation::Awake() {
  _button = GetComponent<Button>();
  if (_circleImage) _circleRectTransform = &_circleImage->rectTransform();
}

void UIButtonAndroidNativeAnimation::OnCloned(const CloneMap& map) { _circleImage = map.Remap(_circleImage); }

void UIButtonAndroidNativeAnimation::OnEnable() {
  // The circle is put to rest on the first enable only; later ones leave it as it is. Without a
  // circle the flag stays unset, so a later enable can still do it.
  if (_enabledOnce || !_circleRectTransform) return;
  _enabledOnce = true;
  _circleRectTransform->SetAnchoredPosition({0, 0});
  _circleRectTransform->SetLocalScale({0, 0, 0});
  _circleImage->SetColor(_pressedColor);
}

void UIButtonAndroidNativeAnimation::OnPointerDown(PointerEventData& e) {
  if (!_button || !_button->IsInteractable() || !_circleRectTransform) return;
  RectTransform& button = _button->rectTransform();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(button, e.position, &local)) return;
  // The circle's layer covers the button; its anchor is the button's centre. Big enough at
  // full size to cover the button from any point of it.
  Vector2 size = button.Size();
  Vector2 pivot = button.Pivot();
  // The touch point is measured from the button's pivot but the circle from its centre, so the
  // difference is taken off. A 200 by 60 button with pivot (0, 0) has its centre at (100, 30), and
  // a touch there places the circle at (0, 0).
  Vector2 centre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  // The radius equals the button's diagonal, so even a touch in one corner reaches the opposite
  // one: 200 by 60 gives a radius of about 209 and a diameter of about 418.
  float diameter = 2 * std::hypot(size.x, size.y);
  _circleRectTransform->SetSizeDelta({diameter, diameter});
  Tweens::KillTarget(*_circleRectTransform);
  _circleRectTransform->SetAnchoredPosition(local - centre);
  _circleRectTransform->SetLocalScale({0, 0, 0});
  // The last fade left alpha at 0, so it goes back to 1 while the tint is kept.
  Color c = _circleImage->GetColor();
  c.a = 1;
  _circleImage->SetColor(c);
  Tweens::Scale(_circleRectTransform->transform(), 1.0f, _animationDuration).SetUpdate(true);
  Tweens::Fade(*_circleImage, 0, _animationDuration).SetUpdate(true);
}

UIButtonAndroidNativeAnimation& UIButtonAndroidNativeAnimation::AddTo(Button& button) {
  GameObject& owner = button.gameObject();
  GameObject& layer = GameObject::Create("Ripple", &owner.transform());
  layer.transform().SetSiblingIndex(0);  // over the button's own picture, under its label
  RectTransform& layerRect = layer.AddComponent<RectTransform>();
  layerRect.SetAnchors({0, 0}, {1, 1});
  layerRect.SetPivot(button.rectTransform().Pivot());
  layerRect.SetSizeDelta({0, 0});
  layerRect.SetAnchoredPosition({0, 0});
  layer.AddComponent<RectMask2D>();
  GameObject& circle = GameObject::Create("CircleImage", &layer.transform());
  RectTransform& circleRect = circle.AddComponent<RectTransform>();
  // A starting size only; each press works out its own from the button.
  circleRect.SetSizeDelta({100, 100});
  Image& image = circle.AddComponent<Image>();
  image.SetSprite(AssetLibrary::Instance().GetSprite("art/ui/ripple_circle.svg", 2, 1));
  image.SetRaycastTarget(false);
  auto& ripple = owner.AddComponent<UIButtonAndroidNativeAnimation>();
  ripple._circleImage = &image;
  ripple._pressedColor = Settings::GetColor("UIButtonAndroidNativeAnimation", "_pressedColor", Color::White());
  ripple._animationDuration = Settings::GetFloat("UIButtonAndroidNativeAnimation", "_animationDuration", 0.5f);
  // Set by hand because Awake may already have run inside AddComponent, when _circleImage was
  // still null.
  ripple._circleRectTransform = &circleRect;
  // At rest until the first touch, also when the button was already awake.
  circleRect.SetLocalScale({0, 0, 0});
  image.SetColor(ripple._pressedColor);
  return ripple;
}

namespace {
// Walks depth first and counts the starting object itself, not just what is below it.
void Collect(Transform& t, std::vector<Button*>& out) {
  if (Button* b = t.gameObject().GetComponent<Button>()) out.push_back(b);
  for (Transform* child : t.Children()) Collect(*child, out);
}
}  // namespace

int UIButtonAndroidNativeAnimation::AddToEveryButton(Transform& root) {
  std::vector<Button*> buttons;
  // The buttons are gathered before the first ripple is added, because AddTo puts new children
  // into the tree being walked.
  Collect(root, buttons);
  int added = 0;
  for (Button* b : buttons) {
    Graphic* seen = b->TargetGraphic();
    if (!seen || seen->GetColor().a <= 0 || b->GetComponent<UIButtonAndroidNativeAnimation>()) continue;
    AddTo(*b);
    ++added;
  }
  return added;
}

}  // namespace jk
