#pragma once
// An on/off switch: a click flips it; its graphic (the check mark or knob) shows while on.
#include "platform/ui/Selectable.h"

namespace jk {

class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
 public:
  bool IsOn() const { return _isOn; }
  // Fires on-value-changed when the value changes, from code as from a finger.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* GetGraphic() const { return _graphic.Get(); }
  void SetGraphic(Graphic* g);
  UiEvent<bool>& OnValueChanged() { return _onValueChanged; }
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void ShowState();
  bool _isOn = true;
  Ref<Graphic> _graphic;
  UiEvent<bool> _onValueChanged;
};

// A horizontal or vertical value bar worked by dragging or tapping anywhere on it.
class Slider : public ComponentOf<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float Value() const { return _value; }
  // Clamped (and rounded for whole numbers); fires on-value-changed when it changes,
  // from code as from a finger, as designers expect from the common engine.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float v);
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool WholeNumbers() const { return _whole; }
  void SetWholeNumbers(bool v);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d);
  RectTransform* FillRect() const { return _fill.Get(); }
  RectTransform* HandleRect() const { return _handle.Get(); }
  void SetFillRect(RectTransform* r);
  void SetHandleRect(RectTransform* r);
  UiEvent<float>& OnValueChanged() { return _onValueChanged; }

  // Where the handle would sit for a normalized value, in screen pixels (bottom-left).
  bool ScreenPointForNormalized(float normalized, Vector2* out) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  RectTransform* ClickRect() const;
  int AxisIndex() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

  float _value = 0, _min = 0, _max = 1;
  bool _whole = false;
  Direction _direction = Direction::LeftToRight;
  Ref<RectTransform> _fill, _handle;
  Vector2 _offset;
  UiEvent<float> _onValueChanged;
};

}  // namespace jk
