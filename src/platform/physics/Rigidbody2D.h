#pragma once
// Groups the colliders of an object and of its children into one body, as a car's body
// and its front sensor on a child object: colliders of one body never touch each other,
// and every contact of them is also reported to the body's own object. Nothing is
// simulated; the object is still moved by code.
#include "platform/core/Component.h"

namespace jk {

class Collider2D;
class GameObject;

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o) : ComponentOf(o) {}
  ~Rigidbody2D() override;

  // The body a collider belongs to: the nearest enabled one on its object or above it.
  static const Rigidbody2D* AttachedTo(const Collider2D& collider);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jk
