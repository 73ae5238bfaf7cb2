/*
 * Runs two pointer-driven widgets, a switch and a value bar, which redraw their state before
 * telling their listeners of a change. A click on the switch flips it through SetIsOn. On the bar,
 * a press either records where the handle was grabbed or jumps to the finger; drags then turn the
 * screen point into a fraction of the track, and Set clamps the resulting value, moves the anchors
 * and fires the event.
 */
#include "platform/ui/Toggle.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace jk {

// ---- toggle -----------------------------------------------------------------------

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

// Remapped so that the copy fades its own check mark rather than the template's.
void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  _graphic = map.Remap(_graphic.Get());
}

void Toggle::SetGraphic(Graphic* g) {
  _graphic = g;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = _graphic.Get()) {
    // Only the alpha changes, so the tint's colour survives being switched off and on.
    Color t = g->CanvasTint();
    t.a = _isOn ? 1.0f : 0.0f;
    g->SetCanvasTint(t);
  }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  // Stopping on an equal value also keeps two switches that set each other from looping.
  if (on == _isOn) return;
  SetIsOnWithoutNotify(on);
  _onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!_isOn);
}

// ---- slider -----------------------------------------------------------------------

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  _fill = map.Remap(_fill.Get());
  _handle = map.Remap(_handle.Get());
}

float Slider::Clamp(float v) const {
  // This comes before the clamp because NaN would pass through it.
  if (!std::isfinite(v)) v = _min;
  // Sorted because std::clamp needs lo <= hi and the range may run backwards: with _min 10 and
  // _max 0, 12 becomes 10.
  float lo = std::min(_min, _max), hi = std::max(_min, _max);
  v = std::clamp(v, lo, hi);
  if (_whole) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float nv = Clamp(v);
  if (nv == _value) {
    // The range may have moved though the value did not: 5 goes from halfway to a quarter when
    // _max grows from 10 to 20.
    UpdateVisuals();
    return;
  }
  _value = nv;
  UpdateVisuals();
  if (notify) _onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  if (std::fabs(_max - _min) < 1e-12f) return 0;
  return Mathf::Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float v) { SetValue(_min + (_max - _min) * Mathf::Clamp01(v)); }

void Slider::SetMinValue(float v) {
  _min = v;
  // Moving a limit can change the value and so fire the event: in a range of 0 to 10, 3 becomes 5
  // when _min rises to 5.
  Set(_value, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  _max = v;
  Set(_value, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  _whole = v;
  Set(_value, true);
}
void Slider::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
  _fill = r;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
  _handle = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = AxisIndex();
  float n = NormalizedValue();
  if (RectTransform* f = _fill.Get()) {
    Vector2 mn = f->AnchorMin(), mx = f->AnchorMax();
    // Anchors are fractions of the parent. At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    float lo = Reversed() ? 1 - n : 0, hi = Reversed() ? 1 : n;
    if (axis == 0) { mn.x = lo; mx.x = hi; }
    else { mn.y = lo; mx.y = hi; }
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = _handle.Get()) {
    Vector2 mn = h->AnchorMin(), mx = h->AnchorMax();
    float at = Reversed() ? 1 - n : n;
    if (axis == 0) mn.x = mx.x = at;
    else mn.y = mx.y = at;
    h->SetAnchors(mn, mx);
  }
}

RectTransform* Slider::ClickRect() const {
  // The handle's parent is the track, since the handle's anchors are fractions of it; the fill's
  // parent serves a bar without a handle.
  if (RectTransform* h = _handle.Get()) return h->ParentRectTransform();
  if (RectTransform* f = _fill.Get()) return f->ParentRectTransform();
  return nullptr;
}

// The inverse of UpdateDrag with no grab offset. Without a track it returns false and leaves out
// untouched.
bool Slider::ScreenPointForNormalized(float normalized, Vector2* out) const {
  RectTransform* area = ClickRect();
  if (!area) return false;
  jk::Rect r = area->GetRect();
  float at = Reversed() ? 1 - Mathf::Clamp01(normalized) : Mathf::Clamp01(normalized);
  Vector2 local = r.center();
  if (AxisIndex() == 0) local.x = r.x + r.width * at;
  else local.y = r.y + r.height * at;
  if (RectTransform* h = _handle.Get()) {
    // Keep the handle's own cross-axis place, so a drag there starts on the handle.
    Vector2 hc;
    if (area->ScreenPointToLocalPoint(h->LocalPointToScreenPoint(h->GetRect().center()), &hc)) {
      if (AxisIndex() == 0) local.y = hc.y;
      else local.x = hc.x;
    }
  }
  *out = area->LocalPointToScreenPoint(local);
  return true;
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = ClickRect();
  if (!area) return;
  int axis = AxisIndex();
  jk::Rect r = area->GetRect();
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(e.position, &local)) return;
  // Counted from the rectangle's own corner. On a track 200 wide, a finger 60 along with a grab
  // offset of 10 gives 50 / 200 = 0.25, or 0.75 when reversed.
  local = local - Vector2{r.x, r.y};
  float along = axis == 0 ? local.x - _offset.x : local.y - _offset.y;
  float v = Mathf::Clamp01(along / size);
  SetNormalizedValue(Reversed() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  // Cleared first, so a press beside the handle does not inherit the offset of an earlier grab.
  _offset = {};
  RectTransform* h = _handle.Get();
  Vector2 local;
  if (h && h->ContainsScreenPoint(e.pressPosition) && h->ScreenPointToLocalPoint(e.pressPosition, &local)) {
    // Grabbing the handle keeps it where the finger holds it instead of jumping.
    Vector2 centre = h->GetRect().center();
    _offset = local - centre;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateDrag(e);
}

}  // namespace jk
