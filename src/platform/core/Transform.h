#pragma once
// Position, z rotation and scale of a scene object, relative to its parent.
// World values are cached and recomputed lazily when a local value up the chain changes.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace jk {

class GameObject;

// 2D affine part of a world matrix; z is carried separately (it only sorts).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : _gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *_gameObject; }

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  float LocalRotation() const { return _localRotation; }  // degrees about z
  void SetLocalRotation(float degrees);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  float Rotation() const;  // world degrees about z
  void SetRotation(float degrees);
  Vector3 LossyScale() const;
  void Translate(Vector3 delta) { SetPosition(Position() + delta); }

  // Unit vectors of the local axes in world space (+x is "right", the way cars face).
  Vector2 Right() const;
  Vector2 Up() const;

  Vector2 TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
  const Affine2D& WorldMatrix() const;

  Transform* Parent() const { return _parent; }
  // Keeps the world position, rotation and scale when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a path like "Panel/Button".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  Transform* Root();

  // Bumped whenever this transform or one above it changes; lets caches notice cheaply.
  uint32_t Version() const { return _version; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void DetachFromParent();

  GameObject* _gameObject;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition;
  float _localRotation = 0;
  Vector3 _localScale = Vector3::One();
  mutable Affine2D _world;
  mutable float _worldRotation = 0;
  mutable Vector3 _worldScale = Vector3::One();
  mutable float _worldZ = 0;
  mutable bool _dirty = true;
  uint32_t _version = 1;
};

}  // namespace jk
