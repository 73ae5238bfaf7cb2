/*
 * Tracks touch and interactability for a widget and turns them into a tint on its target graphic.
 * Pointer events and setters update the flags, CurrentSelectionState reduces them to one state,
 * and UpdateVisual applies that state's colour. Button adds a click event on top.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace jk {

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  if (!_targetGraphic) _targetGraphic = gameObject().GetComponent<Graphic>();
  UpdateVisual();
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
  // Forgotten here so that the widget does not come back looking pressed when it is enabled again.
  _pointerDown = _pointerInside = false;
  UpdateVisual();
}

void Selectable::OnCloned(const CloneMap& map) { _targetGraphic = map.Remap(_targetGraphic.Get()); }

void Selectable::SetInteractable(bool v) {
  if (v == _interactable) return;
  _interactable = v;
  if (!v) {
    _pointerDown = false;
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  UpdateVisual();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  _targetGraphic = g;
  UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& c) {
  _colors = c;
  UpdateVisual();
}

void Selectable::SetTransition(Transition t) {
  _transition = t;
  // UpdateVisual does nothing without ColorTint, so the last tint has to be cleared here.
  if (t == Transition::None)
    if (Graphic* g = _targetGraphic.Get()) g->SetCanvasTint(Color::White());
  UpdateVisual();
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!_interactable) return SelectionState::Disabled;
  // Both are needed: sliding off a held widget shows it as normal, and sliding back on shows it
  // pressed again.
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  return SelectionState::Normal;
}

void Selectable::UpdateVisual() {
  if (_transition != Transition::ColorTint) return;
  Graphic* g = _targetGraphic.Get();
  if (!g) return;
  Color c = _colors.normalColor;
  switch (CurrentSelectionState()) {
    case SelectionState::Pressed: c = _colors.pressedColor; break;
    case SelectionState::Disabled: c = _colors.disabledColor; break;
    default: break;
  }
  float m = _colors.colorMultiplier;
  // The multiplier scales alpha too: 0.5 turns the default disabled colour into 0.392 grey at
  // alpha 0.251.
  g->SetCanvasTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable())
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&gameObject());
  // Recorded even when the widget is not interactable; CurrentSelectionState still puts Disabled
  // first.
  _pointerDown = true;
  _pointerInside = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pointerDown = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  UpdateVisual();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  OnClick().Invoke();
}

}  // namespace jk
