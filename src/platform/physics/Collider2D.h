#pragma once
// Colliders on objects that code moves. Contacts are found by the ContactWorld once a
// frame after the updates: solid-solid pairs get collision-enter, pairs with a trigger
// get trigger enter / stay / exit. There are no bodies and no forces; nothing is pushed.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class Transform;
class Rigidbody2D;

// A collider as it lies in the world this frame: an oriented box or a circle.
struct WorldShape {
  enum class Kind : uint8_t { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 center;
  Vector2 axisX{1, 0}, axisY{0, 1};  // box: unit axes after rotation
  Vector2 halfExtents;               // box: half size along axisX, axisY
  float radius = 0;                  // circle

  Rect Bounds() const;
  // Shapes that only touch along an edge do not overlap: neighbouring lanes stay apart.
  bool Overlaps(const WorldShape& other) const;
  bool Contains(Vector2 point) const;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger) { _isTrigger = trigger; }
  // Centre of the shape in the object's local space; it follows the object's scale and turn.
  Vector2 Offset() const { return _offset; }
  void SetOffset(Vector2 offset) { _offset = offset; }

  // The shape in world space now: boxes turn with the world z rotation and stretch with the
  // lossy scale; a circle's radius grows with the larger scale axis.
  virtual WorldShape GetWorldShape() const = 0;
  Rect Bounds() const { return GetWorldShape().Bounds(); }
  bool OverlapPoint(Vector2 world) const { return GetWorldShape().Contains(world); }
  // Geometry only; says nothing about whether a contact was reported.
  bool Overlaps(const Collider2D& other) const { return GetWorldShape().Overlaps(other.GetWorldShape()); }

  // The body this collider belongs to, if any (on its object or above it).
  const Rigidbody2D* AttachedRigidbody() const;

  // Slot in the contact world, 0 until the collider is first enabled.
  uint32_t ColliderId() const { return _colliderId; }

 protected:
  Collider2D() = default;
  // A copy starts outside the contact world; it joins when it is enabled.
  Collider2D(const Collider2D& o) : Component(o), _isTrigger(o._isTrigger), _offset(o._offset) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ContactWorld;
  bool _isTrigger = false;
  Vector2 _offset;
  uint32_t _colliderId = 0;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
 public:
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size) { _size = size; }
  WorldShape GetWorldShape() const override;

 private:
  Vector2 _size{1, 1};
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float r) { _radius = r; }
  WorldShape GetWorldShape() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace jk
