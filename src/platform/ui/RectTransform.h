#pragma once
// The layout rectangle of a UI object. Anchors, pivot, anchored position and size delta
// mean what they mean in the common engine; the rectangle is worked out from the
// parent's rectangle whenever it is asked for, and the object's Transform is kept in
// step (its local position is the pivot in the parent's space), so world-space code,
// sibling order and hierarchy all keep working through the plain Transform.
//
// World space for UI is the game screen in pixels, origin bottom-left, y up (the same
// space Input reports touches in).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace jk {

// Nine alignments, in the order the designers know them.
enum class TextAnchor : int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
// 0, 0.5 or 1 along x (left to right) and along y (bottom to top) for an alignment.
Vector2 AnchorToPivot(TextAnchor a);

// A cached pointer to a component of the owner's own object. Copies start empty, so a
// template copy never keeps pointing into the template.
template <class T>
class OwnCache {
 public:
  OwnCache() = default;
  OwnCache(const OwnCache&) {}
  OwnCache& operator=(const OwnCache&) { _p = nullptr; return *this; }
  T* Get(const Component& owner) const {
    if (!_p) _p = owner.gameObject().GetComponent<T>();
    return _p;
  }
  void Reset() { _p = nullptr; }

 private:
  mutable T* _p = nullptr;
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  static constexpr int kHotSlot = 0;
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  // Makes sure the object has one (UI components call this for their own object).
  static RectTransform& Of(GameObject& go);

  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 AnchoredPosition() const;
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // z rides on the Transform's local z, which only sorts.
  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);

  Vector3 LocalScale() const { return transform().LocalScale(); }
  // Scale and rotation only change how the rectangle is drawn, never the layout.
  void SetLocalScale(Vector3 s) { transform().SetLocalScale(s); }
  float LocalRotation() const { return transform().LocalRotation(); }  // degrees about z
  void SetLocalRotation(float degrees) { transform().SetLocalRotation(degrees); }

  // Corner offsets from the anchors (left-bottom and right-top).
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // In the object's own space: the pivot is the origin.
  jk::Rect GetRect() const;
  Vector2 Size() const;
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Screen pixels, bottom-left origin: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 out[4]) const;
  jk::Rect ScreenBounds() const;  // axis-aligned box around the corners
  // False when the rectangle is collapsed (scaled to zero) and no point maps back.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2* local) const;
  Vector2 LocalPointToScreenPoint(Vector2 local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  RectTransform* ParentRectTransform() const;
  // Writes the pivot's place into the Transform now. A move someone made through the
  // Transform since the last write (a world-space move, SetParent keeping the world
  // place) is taken into the anchored position first, so both views agree.
  void SyncTransform();
  // Ancestors first, so world queries right after a change are exact.
  void SyncUpwards();

  // The root canvas owns its own rectangle: the screen divided by the scale factor.
  void DriveAsCanvasRoot(bool driven, Vector2 size);
  bool DrivenByCanvas() const { return _canvasDriven; }

  // Something this rectangle's layout depends on changed: every canvas above it (its own
  // included) lays out again before the next events or drawing.
  void MarkLayoutDirty();

 protected:
  void Awake() override;
  void OnHierarchyChanged() override { MarkLayoutDirty(); }

 private:
  Vector2 ParentSize() const;
  Vector2 PivotPlaceInParent() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
  Vector2 _lastWritten{0, 0};
  bool _written = false;
  bool _canvasDriven = false;
  Vector2 _canvasSize{0, 0};
};

namespace RectTransformUtility {
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2* local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
}  // namespace RectTransformUtility

}  // namespace jk
