/*
 * Moves a content rectangle inside a viewport by dragging, by inertia and by a spring at the ends.
 * UpdateBounds measures both rectangles in the viewport's space, and CalculateOffset turns those
 * bounds into the shift that would close a gap at an end. The drag handlers place the content
 * relative to where the drag began, while StepMotion glides or springs it between drags, estimates
 * velocity during one, and raises the change event. The cached bounds describe the content's
 * current position, so code that moves it measures again afterwards.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace jk {

namespace {
// Turns a pull past the end into a smaller one with the same sign, staying below viewSize however
// far the pull goes. With a view of 400, a pull of 100 gives (1 - 1 / 1.1375) * 400, about 48.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Eases current toward target like a damped spring. velocity is both input and output, so the
// caller must hand the same value back on the next step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or crossed the target, from either side; it then lands exactly
  // there with no speed instead of swinging past.
  if ((originalTo - current > 0) == (out > originalTo)) {
    out = originalTo;
    velocity = dt > 0 ? (out - originalTo) / dt : 0;
  }
  return out;
}
Affine2D LocalMatrix(const Transform& t) {
  float r = t.LocalRotation() * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Vector3 s = t.LocalScale();
  Vector3 p = t.LocalPosition();
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

// From `from`'s space into the space of `to`, one of its ancestors, through the transforms
// between them only: whatever scales the viewport and everything above it (a screen
// scaling in from nothing) leaves this exact.
bool MatrixUpTo(const Transform& from, const Transform& to, Affine2D* out) {
  Affine2D m;
  for (const Transform* t = &from; t; t = t->Parent()) {
    if (t == &to) {
      *out = m;
      return true;
    }
    m = LocalMatrix(*t) * m;
  }
  return false;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = _viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::OnCloned(const CloneMap& map) {
  _content = map.Remap(_content.Get());
  _viewport = map.Remap(_viewport.Get());
  _dragging = false;
  // Without a previous position, the clone's first measured step only records a baseline and
  // raises no change event.
  _havePrev = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

bool ScrollRect::UpdateBounds() {
  RectTransform* view = Viewport();
  RectTransform* content = _content.Get();
  if (!view) return false;
  jk::Rect vr = view->GetRect();
  // A window with no area has no ends to spring back to.
  if (vr.width <= 0 || vr.height <= 0) return false;
  if (!content) {
    _view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    _contentBounds = _view;
    return true;
  }
  // The content's corners in the viewport's space.
  content->SyncUpwards();
  jk::Rect cr = content->GetRect();
  Vector2 corners[4] = {{cr.x, cr.y}, {cr.x, cr.yMax()}, {cr.xMax(), cr.yMax()}, {cr.xMax(), cr.y}};
  Affine2D toView;
  if (!MatrixUpTo(content->transform(), view->transform(), &toView)) {
    // Content kept outside its window: only the screen links the two.
    Affine2D toScreen = content->transform().WorldMatrix();
    for (Vector2& c : corners)
      if (!view->ScreenPointToLocalPoint(toScreen.Apply(c), &c)) return false;
  } else {
    // Content scaled to nothing between it and its window cannot be measured either.
    if (std::fabs(toView.a * toView.d - toView.b * toView.c) < 1e-10f) return false;
    for (Vector2& c : corners) c = toView.Apply(c);
  }
  _view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (Vector2 l : corners) {
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  // Content smaller than the view is treated as view-sized, kept where its pivot puts it.
  Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
  Vector2 pivot = content->Pivot();
  Vector2 excess = (_view.max - _view.min) - size;
  if (excess.x > 0) {
    // Widens about the pivot: with a view of 400, content of 300 and pivot 0, the centre moves by
    // +50 and the left edge stays put; pivot 1 holds the right edge.
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = _view.max.x - _view.min.x;
  }
  if (excess.y > 0) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = _view.max.y - _view.min.y;
  }
  _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
  return true;
}

// Gives the shift that would bring the content back to its end if it were first moved by delta.
// For a view from 0 to 400 and content from 30 to 1030, x gets -30. UpdateBounds makes the content
// at least view-sized, so an axis has a gap at one end at most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (_movement == MovementType::Unrestricted) return offset;
  Vector2 mn = _contentBounds.min + delta, mx = _contentBounds.max + delta;
  if (_horizontal) {
    float minOffset = _view.min.x - mn.x, maxOffset = _view.max.x - mx.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (_vertical) {
    float minOffset = _view.min.y - mn.y, maxOffset = _view.max.y - mx.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* content = _content.Get();
  if (!content) return;
  Vector2 cur = content->AnchoredPosition();
  if (!_horizontal) p.x = cur.x;
  if (!_vertical) p.y = cur.y;
  if (p == cur) return;
  content->SetAnchoredPosition(p);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !_content || !UpdateBounds()) return;
  RectTransform* view = Viewport();
  if (!view || !view->ScreenPointToLocalPoint(e.position, &_pointerStart)) return;
  // Drags are computed from this start pair rather than from the last event, so rounding does not
  // build up and the content returns when the finger does.
  _contentStart = _content->AnchoredPosition();
  _dragging = true;
  _onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!_dragging || !IsActiveAndEnabled() || !_content) return;
  Vector2 local;
  RectTransform* view = Viewport();
  if (!view || !view->ScreenPointToLocalPoint(e.position, &local) || !UpdateBounds()) return;
  Vector2 position = _contentStart + (local - _pointerStart);
  Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
  // This puts the content exactly on the end; elastic movement then gives part of the overshoot
  // back. An offset of -100 in a 400 view leaves it about 48 past the end.
  position += offset;
  if (_movement == MovementType::Elastic) {
    // Past the ends the content follows the finger less and less, like a rubber band.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, _view.max.x - _view.min.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, _view.max.y - _view.min.y);
  }
  SetContentAnchoredPosition(position);
  _onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!_dragging) return;
  _dragging = false;
  _onEndDrag.Invoke(e);
}

void ScrollRect::Update() { StepMotion(Time::UnscaledDeltaTime()); }

void ScrollRect::StepMotion(float dt) {
  RectTransform* content = _content.Get();
  // Nothing measured, nothing moved: glide and spring wait until the window is back.
  if (!content || !UpdateBounds()) return;
  Vector2 offset = CalculateOffset({});
  if (!_dragging && dt > 0 && (offset != Vector2{} || _velocity != Vector2{})) {
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = axis == 0 ? _velocity.x : _velocity.y;
      float& p = axis == 0 ? position.x : position.y;
      float off = axis == 0 ? offset.x : offset.y;
      // The spring takes over from inertia on each axis separately and starts with the glide's
      // speed, so content that coasts past an end slows and turns back smoothly.
      if (_movement == MovementType::Elastic && off != 0) {
        float speed = v;
        p = SmoothDamp(p, p + off, speed, _elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (_inertia) {
        // Raising the rate to dt keeps the decay independent of frame rate: at 0.135 and 1/60 s, a
        // speed of 1000 becomes about 967 and moves the content about 16. The cut-off below 1 ends
        // the long tail.
        v *= std::pow(_decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (_movement == MovementType::Clamped) {
      Vector2 o = CalculateOffset(position - content->AnchoredPosition());
      position += o;
    }
    SetContentAnchoredPosition(position);
  }
  Vector2 now = content->AnchoredPosition();
  if (_dragging && _inertia && dt > 0 && _havePrev) {
    Vector2 fresh = (now - _prevPosition) / dt;
    // Blends the drag's speed over several frames to smooth out jitter: at 1/60 s the newest
    // sample counts for a sixth, and from 0.1 s on it replaces the old value.
    _velocity = Vector2::Lerp(_velocity, fresh, std::min(1.0f, dt * 10));
  }
  // Resizing the view or the content can change the normalized position too, so the bounds are
  // compared along with the anchored position.
  bool changed = !_havePrev || now != _prevPosition || _view.min != _prevView.min || _view.max != _prevView.max ||
                 _contentBounds.min != _prevContent.min || _contentBounds.max != _prevContent.max;
  if (changed) {
    if (_havePrev) _onValueChanged.Invoke(NormalizedPosition());
    _prevPosition = now;
    _prevView = _view;
    _prevContent = _contentBounds;
    _havePrev = true;
  }
}

Vector2 ScrollRect::NormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float cmin = axis == 0 ? _contentBounds.min.x : _contentBounds.min.y;
    float cmax = axis == 0 ? _contentBounds.max.x : _contentBounds.max.y;
    float vmin = axis == 0 ? _view.min.x : _view.min.y;
    float vmax = axis == 0 ? _view.max.x : _view.max.y;
    float hidden = (cmax - cmin) - (vmax - vmin);
    // With 1000 units of content in a view of 400, 600 are hidden, and a content minimum 150 below
    // the view's gives 0.25. Overstretched content gives values below 0 or above 1.
    float n = hidden <= 0 ? (vmin > cmin + 0.001f ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
    (axis == 0 ? out.x : out.y) = n;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}

// Inverse of NormalizedPosition for one axis, with value not clamped. It writes the anchored
// position directly, so it also moves an axis locked to dragging, and it leaves the change event
// to StepMotion.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* content = _content.Get();
  if (!content || !UpdateBounds()) return;
  float cmin = axis == 0 ? _contentBounds.min.x : _contentBounds.min.y;
  float cmax = axis == 0 ? _contentBounds.max.x : _contentBounds.max.y;
  float vmin = axis == 0 ? _view.min.x : _view.min.y;
  float vmax = axis == 0 ? _view.max.x : _view.max.y;
  float hidden = (cmax - cmin) - (vmax - vmin);
  float wantMin = vmin - value * hidden;
  float delta = wantMin - cmin;
  if (std::fabs(delta) <= 0.01f) return;
  Vector2 p = content->AnchoredPosition();
  (axis == 0 ? p.x : p.y) += delta;
  content->SetAnchoredPosition(p);
  (axis == 0 ? _velocity.x : _velocity.y) = 0;
  UpdateBounds();
}

}  // namespace jk
