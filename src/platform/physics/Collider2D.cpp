/*
 * Builds world shapes from box and circle components and tests them against each other and against
 * points. A shape is computed from the transform on each request and not stored, so a move shows
 * at once. Enabling and disabling enter a collider in the ContactWorld and take it out.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ContactWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace jk {

namespace {

// Half the length of the box's shadow on a unit axis: a square with half extents 1 turned by 45
// degrees reaches about 1.41 along world x.
float ProjectedRadius(const WorldShape& box, Vector2 axis) {
  return box.halfExtents.x * std::fabs(Vector2::Dot(box.axisX, axis)) +
         box.halfExtents.y * std::fabs(Vector2::Dot(box.axisY, axis));
}

// Two rectangles are apart exactly when their shadows are apart along one of their four edge
// directions.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  Vector2 d = b.center - a.center;
  const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
  for (Vector2 axis : axes)
    if (std::fabs(Vector2::Dot(d, axis)) >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
  return true;
}

// Works in the box's own frame, where clamping the circle's centre gives the nearest point of the
// box. With half extents 2 and 1 and a centre at (5, 5), that is (2, 1), at distance 5, so a
// radius of 5 only touches.
bool CircleBox(const WorldShape& circle, const WorldShape& box) {
  Vector2 d = circle.center - box.center;
  Vector2 local{Vector2::Dot(d, box.axisX), Vector2::Dot(d, box.axisY)};
  Vector2 nearest{std::clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
                  std::clamp(local.y, -box.halfExtents.y, box.halfExtents.y)};
  return (local - nearest).SqrMagnitude() < circle.radius * circle.radius;
}

}  // namespace

Rect WorldShape::Bounds() const {
  Vector2 e;
  if (kind == Kind::Circle) {
    e = {radius, radius};
  } else {
    e = {std::fabs(axisX.x) * halfExtents.x + std::fabs(axisY.x) * halfExtents.y,
         std::fabs(axisX.y) * halfExtents.x + std::fabs(axisY.y) * halfExtents.y};
  }
  return {center.x - e.x, center.y - e.y, 2 * e.x, 2 * e.y};
}

bool WorldShape::Overlaps(const WorldShape& o) const {
  if (kind == Kind::Circle && o.kind == Kind::Circle) {
    float r = radius + o.radius;
    return (o.center - center).SqrMagnitude() < r * r;
  }
  if (kind == Kind::Circle) return CircleBox(*this, o);
  if (o.kind == Kind::Circle) return CircleBox(o, *this);
  return BoxBox(*this, o);
}

// The edge counts as inside here, unlike in Overlaps.
bool WorldShape::Contains(Vector2 p) const {
  Vector2 d = p - center;
  if (kind == Kind::Circle) return d.SqrMagnitude() <= radius * radius;
  return std::fabs(Vector2::Dot(d, axisX)) <= halfExtents.x && std::fabs(Vector2::Dot(d, axisY)) <= halfExtents.y;
}

Collider2D::~Collider2D() {
  // Forget drops the contacts without sending exits; the id is 0 if the collider never joined.
  if (_colliderId) ContactWorld::Instance().Forget(this);
}

const Rigidbody2D* Collider2D::AttachedRigidbody() const { return Rigidbody2D::AttachedTo(*this); }

void Collider2D::OnEnable() { ContactWorld::Instance().Add(this); }
// Remove can send trigger exits whose callbacks free this collider, so nothing may use it
// afterwards.
void Collider2D::OnDisable() { ContactWorld::Instance().Remove(this); }

WorldShape BoxCollider2D::GetWorldShape() const {
  const Transform& t = transform();
  Vector3 scale = t.LossyScale();
  float angle = t.Rotation() * kDeg2Rad;
  float c = std::cos(angle), s = std::sin(angle);
  WorldShape shape;
  shape.kind = WorldShape::Kind::Box;
  shape.center = t.TransformPoint(Offset());
  shape.axisX = {c, s};
  shape.axisY = {-s, c};
  // A mirrored object has a negative scale; the tests above need extents that are not negative.
  shape.halfExtents = {std::fabs(_size.x * scale.x) * 0.5f, std::fabs(_size.y * scale.y) * 0.5f};
  return shape;
}

WorldShape CircleCollider2D::GetWorldShape() const {
  const Transform& t = transform();
  Vector3 scale = t.LossyScale();
  WorldShape shape;
  shape.kind = WorldShape::Kind::Circle;
  shape.center = t.TransformPoint(Offset());
  // A circle stays round under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
  shape.radius = std::fabs(_radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return shape;
}

}  // namespace jk
