#pragma once
// Generation-checked references to scene objects: a stale handle resolves to null
// instead of dangling, however the object went away.
#include <cstdint>

namespace jk {

class GameObject;

struct ObjectId {
  uint32_t index = 0;  // 0 means "no object", so a default id is always null
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

namespace ObjectRegistry {
ObjectId Register(GameObject* object);
void Unregister(ObjectId id);
GameObject* Resolve(ObjectId id);
size_t LiveCount();
}  // namespace ObjectRegistry

// Non-owning reference to an object or to a component of it, checked on every use.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target);  // NOLINT: implicit, like a plain pointer
  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }

 private:
  ObjectId _id;
  T* _target = nullptr;
};

}  // namespace jk
