/*
 * Computes UI rectangles from the parent's rectangle on demand and writes the pivot's place into
 * the plain Transform. Setters mark the canvases above for layout, sync to take in outside
 * Transform moves, change their fields and sync again. The last written position is remembered, so
 * any difference from it counts as an outside move. A sync touches only its own object, so screen
 * queries first sync the chain of parents from the top down.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace jk {

// The values run row by row from the top, so the remainder gives the column and the quotient the
// row. LowerCenter is 7: column 1 gives x 0.5, row 2 gives y 0. A value out of range becomes 4,
// the centre.
Vector2 AnchorToPivot(TextAnchor a) {
  int i = static_cast<int>(a);
  if (i < 0 || i > 8) i = 4;
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

RectTransform& RectTransform::Of(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return go.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // The first write decides where the object sits; whatever the Transform held before a
  // rectangle was attached is not an anchored offset.
  if (!_written) SyncTransform();
}

// Looks only at the direct parent; a plain Transform in between ends the chain of rectangles and
// gives null.
RectTransform* RectTransform::ParentRectTransform() const {
  Transform* p = transform().Parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  RectTransform* p = ParentRectTransform();
  return p ? p->Size() : Vector2{0, 0};
}

// Recurses through the parents up to a canvas-driven one. In a parent 800 wide, anchors 0 to 1
// with a size delta of -20 give 780, while equal anchors give the size delta itself. Nothing is
// clamped, so a size can be negative.
Vector2 RectTransform::Size() const {
  if (_canvasDriven) return _canvasSize;
  Vector2 ps = ParentSize();
  return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

jk::Rect RectTransform::GetRect() const {
  Vector2 s = Size();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::PivotPlaceInParent() const {
  RectTransform* p = ParentRectTransform();
  jk::Rect pr = p ? p->GetRect() : jk::Rect{};
  // The reference point lies between the anchors in proportion to the pivot: anchors 0.2 and 0.6
  // with pivot 0.5 give 0.4 of the parent's width.
  Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
            _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
  return Vector2{pr.x + pr.width * a.x, pr.y + pr.height * a.y} + _anchoredPosition;
}

// Adds a Transform move that has not been taken in yet, without storing it: written at 10 and
// moved to 15, it reads as the stored value plus 5.
Vector2 RectTransform::AnchoredPosition() const {
  if (!_written || _canvasDriven) return _anchoredPosition;
  Vector3 cur = transform().LocalPosition();
  return _anchoredPosition + Vector2{cur.x - _lastWritten.x, cur.y - _lastWritten.y};
}

void RectTransform::SyncTransform() {
  if (_canvasDriven) return;
  Vector3 cur = transform().LocalPosition();
  // Must come before the write below, which would wipe out the outside move.
  if (_written) _anchoredPosition += Vector2{cur.x - _lastWritten.x, cur.y - _lastWritten.y};
  Vector2 want = PivotPlaceInParent();
  // Keeps the current z, which belongs to the Transform and not to the rectangle.
  transform().SetLocalPosition({want.x, want.y, cur.z});
  _lastWritten = want;
  _written = true;
}

// A world matrix depends on the ancestors, so they are put in place before this object.
void RectTransform::SyncUpwards() {
  if (RectTransform* p = ParentRectTransform()) p->SyncUpwards();
  SyncTransform();
}

// Does not stop at the first canvas, so nested canvases are all marked, and plain Transforms on
// the way are passed through.
void RectTransform::MarkLayoutDirty() {
  for (Transform* t = &transform(); t; t = t->Parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) c->SetLayoutDirty();
}

void RectTransform::DriveAsCanvasRoot(bool driven, Vector2 size) {
  // Compared before storing, so driving the root with the same size every frame does not force a
  // layout.
  if (driven != _canvasDriven || size != _canvasSize) MarkLayoutDirty();
  _canvasDriven = driven;
  _canvasSize = size;
  if (driven) _pivot = {0.5f, 0.5f};
}

// The size delta and anchored position stay, so the rectangle changes: in a parent 800 wide,
// moving the minimum x from 0.5 to 0 with the maximum at 0.5 adds 400 to the width.
void RectTransform::SetAnchorMin(Vector2 v) {
  if (v != _anchorMin) MarkLayoutDirty();
  SyncTransform();
  _anchorMin = v;
  SyncTransform();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v != _anchorMax) MarkLayoutDirty();
  SyncTransform();
  _anchorMax = v;
  SyncTransform();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min != _anchorMin || max != _anchorMax) MarkLayoutDirty();
  SyncTransform();
  _anchorMin = min;
  _anchorMax = max;
  SyncTransform();
}
// The anchored position now refers to the new pivot, so the rectangle shifts: with equal anchors
// and width 100, going from pivot x 0.5 to 0 moves it 50 to the right.
void RectTransform::SetPivot(Vector2 v) {
  if (v != _pivot) MarkLayoutDirty();
  SyncTransform();
  _pivot = v;
  SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (v != AnchoredPosition()) MarkLayoutDirty();
  SyncTransform();  // first take in any Transform move, then overwrite it
  _anchoredPosition = v;
  SyncTransform();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v != _sizeDelta) MarkLayoutDirty();
  SyncTransform();
  _sizeDelta = v;
  SyncTransform();
}

Vector3 RectTransform::AnchoredPosition3D() const {
  Vector2 a = AnchoredPosition();
  return {a.x, a.y, transform().LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  SetAnchoredPosition({v.x, v.y});
  // Read again after the sync, so x and y are written back unchanged and do not count as an
  // outside move.
  Vector3 p = transform().LocalPosition();
  transform().SetLocalPosition({p.x, p.y, v.z});
}

// Position 10, size delta 100 and pivot 0.5 give a minimum of -40 and a maximum of 60.
Vector2 RectTransform::OffsetMin() const {
  Vector2 a = AnchoredPosition();
  return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}
Vector2 RectTransform::OffsetMax() const {
  Vector2 a = AnchoredPosition();
  return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}
// Moves one corner and keeps the other. From offsets -40 and 60, setting -20 shrinks the size
// delta from 100 to 80 and moves the position from 10 to 20, so the maximum stays 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  MarkLayoutDirty();
  Vector2 offset = v - OffsetMin();
  SyncTransform();
  _sizeDelta = _sizeDelta - offset;
  _anchoredPosition = _anchoredPosition + Vector2::Scale(offset, Vector2{1 - _pivot.x, 1 - _pivot.y});
  SyncTransform();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  MarkLayoutDirty();
  Vector2 offset = v - OffsetMax();
  SyncTransform();
  _sizeDelta = _sizeDelta + offset;
  _anchoredPosition = _anchoredPosition + Vector2::Scale(offset, _pivot);
  SyncTransform();
}

// Size() solved for the size delta: 300 wide in a parent of 800 with anchors 0 to 1 needs -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 ps = ParentSize();
  Vector2 sd = _sizeDelta;
  if (i == 0) sd.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
  else sd.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchorValue = end ? 1.0f : 0.0f;
  MarkLayoutDirty();
  // Takes in a pending Transform move now; otherwise the last sync would add it to the new
  // position.
  SyncTransform();
  if (axis == 0) {
    _anchorMin.x = _anchorMax.x = anchorValue;
    _sizeDelta.x = size;
    // For the right edge, inset 10, size 100 and pivot 0.5 give -60, which leaves the right side
    // 10 inside the parent.
    _anchoredPosition.x = end ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
  } else {
    _anchorMin.y = _anchorMax.y = anchorValue;
    _sizeDelta.y = size;
    _anchoredPosition.y = end ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
  }
  SyncTransform();
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  // A const query still writes Transforms here, its own and those of its parents.
  const_cast<RectTransform*>(this)->SyncUpwards();
  jk::Rect r = GetRect();
  const Affine2D& m = transform().WorldMatrix();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

// A square of 100 turned by 45 degrees gives a box about 141 wide.
jk::Rect RectTransform::ScreenBounds() const {
  Vector2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2* local) const {
  const_cast<RectTransform*>(this)->SyncUpwards();
  const Affine2D& m = transform().WorldMatrix();
  // Zero when the matrix flattens the plane; the function then returns false and leaves *local
  // unwritten.
  float det = m.a * m.d - m.b * m.c;
  // A panel scaled to nothing covers no point; the Transform's inverse would pretend it
  // covers the origin.
  if (std::fabs(det) < 1e-10f) return false;
  *local = m.Inverse().Apply(screen);
  return true;
}

Vector2 RectTransform::LocalPointToScreenPoint(Vector2 local) const {
  const_cast<RectTransform*>(this)->SyncUpwards();
  return transform().WorldMatrix().Apply(local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screen, &local)) return false;
  jk::Rect r = GetRect();
  // An empty or negative size contains no point.
  return r.width > 0 && r.height > 0 && r.Contains(local);
}

namespace RectTransformUtility {
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2* local) {
  return rect.ScreenPointToLocalPoint(screen, local);
}
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  return rect.ContainsScreenPoint(screen);
}
}  // namespace RectTransformUtility

}  // namespace jk
