/*
 * Moves a rectangle's pivot while keeping the rectangle in place, and applies anchor presets.
 * SetPivot works out how far the pivot change would shift the rectangle, in the parent's axes, and
 * takes that off the local position. The presets are plain pairs of corners passed on through
 * Anchors.
 */
#include "util/RectTransformExtension.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace jk {

void RectTransformExtension::SetPivot(RectTransform& r, Vector2 pivot) {
  // Old minus new: for a 100 by 40 rectangle at scale 1 without rotation, going from (0, 0) to
  // (0.5, 0.5) gives an offset of (-50, -20), so the position moves by (50, 20).
  Vector2 d = r.Pivot() - pivot;
  Vector3 scale = r.transform().LocalScale();
  Vector2 size = r.SizeDelta();
  Vector2 offset{d.x * size.x * scale.x, d.y * size.y * scale.y};
  // The offset is along the rectangle's own axes and the local position is not, so it is scaled
  // first and then turned by the rotation, converted from degrees.
  float theta = r.transform().Rotation() * kDeg2Rad;
  Vector2 rotated{offset.x * std::cos(theta) - offset.y * std::sin(theta),
                  offset.x * std::sin(theta) + offset.y * std::cos(theta)};
  // Setting the pivot moves the rectangle; putting the position back by the offset undoes it.
  Vector3 before = r.transform().LocalPosition();
  r.SetPivot(pivot);
  r.transform().SetLocalPosition(before - Vector3{rotated.x, rotated.y, 0});
}

namespace {
// Coordinates are fractions of the parent, x to the right and y upward. Equal corners pin to a
// point; differing ones stretch along that axis.
void Anchors(RectTransform& r, Vector2 min, Vector2 max) { r.SetAnchors(min, max); }
}  // namespace

void RectTransformExtension::SetTopLeftAnchor(RectTransform& r) { Anchors(r, {0, 1}, {0, 1}); }
void RectTransformExtension::SetTopCenterAnchor(RectTransform& r) { Anchors(r, {0.5f, 1}, {0.5f, 1}); }
void RectTransformExtension::SetTopRightAnchor(RectTransform& r) { Anchors(r, {1, 1}, {1, 1}); }
// Only x differs between the corners, so the width follows the parent while y stays at the top
// edge.
void RectTransformExtension::SetTopStretchAnchor(RectTransform& r) { Anchors(r, {0, 1}, {1, 1}); }
void RectTransformExtension::SetMiddleLeftAnchor(RectTransform& r) { Anchors(r, {0, 0.5f}, {0, 0.5f}); }
void RectTransformExtension::SetMiddleCenterAnchor(RectTransform& r) { Anchors(r, {0.5f, 0.5f}, {0.5f, 0.5f}); }
void RectTransformExtension::SetMiddleRightAnchor(RectTransform& r) { Anchors(r, {1, 0.5f}, {1, 0.5f}); }
void RectTransformExtension::SetMiddleStretchAnchor(RectTransform& r) { Anchors(r, {0, 0.5f}, {1, 0.5f}); }
void RectTransformExtension::SetBottomLeftAnchor(RectTransform& r) { Anchors(r, {0, 0}, {0, 0}); }
void RectTransformExtension::SetBottomCenterAnchor(RectTransform& r) { Anchors(r, {0.5f, 0}, {0.5f, 0}); }
void RectTransformExtension::SetBottomRightAnchor(RectTransform& r) { Anchors(r, {1, 0}, {1, 0}); }
void RectTransformExtension::SetBottomStretchAnchor(RectTransform& r) { Anchors(r, {0, 0}, {1, 0}); }
void RectTransformExtension::SetStretchLeftAnchor(RectTransform& r) { Anchors(r, {0, 0}, {0, 1}); }
void RectTransformExtension::SetStretchCenterAnchor(RectTransform& r) { Anchors(r, {0.5f, 0}, {0.5f, 1}); }
void RectTransformExtension::SetStretchRightAnchor(RectTransform& r) { Anchors(r, {1, 0}, {1, 1}); }
void RectTransformExtension::SetStretchStretchAnchor(RectTransform& r) { Anchors(r, {0, 0}, {1, 1}); }

}  // namespace jk
