#pragma once
// Base of the widgets a finger works: interactable or not, and a colour tint of the
// target graphic for the normal, pressed and disabled states. A disabled widget still
// catches the touch (it covers what is behind it) but does nothing with it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace jk {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition : int32_t { None = 0, ColorTint = 1 };
  enum class SelectionState : int32_t { Normal = 0, Pressed = 2, Disabled = 4 };

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v);
  // Interactable, and on an active object with the component enabled.
  bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }
  Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& c);
  Transition GetTransition() const { return _transition; }
  void SetTransition(Transition t);
  SelectionState CurrentSelectionState() const;
  RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;
  void UpdateVisual();
  bool PointerDown() const { return _pointerDown; }

 private:
  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  ColorBlock _colors;
  Ref<Graphic> _targetGraphic;
  bool _pointerDown = false;
  bool _pointerInside = false;
};

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  UiEvent<>& OnClick() { return _onClick; }
  void OnPointerClick(PointerEventData& e) override;

 private:
  UiEvent<> _onClick;
};

}  // namespace jk
