#pragma once
// A scene object: a name, an active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace jk {

class Scene;

class GameObject {
 public:
  // Creates an object in the scene being built (or the active scene), under parent if given.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // Copies a template object with its children and components (editor-set values).
  // The copy is named like the engine does ("Name(Clone)") unless a name is given.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                                 const std::string* name = nullptr);
  // Marks for destruction at the end of the frame, children included.
  static void Destroy(GameObject* object);
  static void DestroyImmediate(GameObject* object);
  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(GameObject& object);
  // Depth-first search of every loaded scene for an active object with this name.
  static GameObject* Find(std::string_view name);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::string Path() const;  // "Canvas/Panel/Button"
  ObjectId Id() const { return _id; }
  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* GetScene() const { return _scene; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyed; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T> T* GetComponent() const {
    if constexpr (requires { T::kHotSlot; }) {
      static_assert(T::kHotSlot >= 0 && T::kHotSlot < kHotSlotCount);
      return static_cast<T*>(_hot[T::kHotSlot]);
    }
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  int IndexOf(const Component* c) const;
  // Tells the hot components that activity, parent, order or components changed.
  void NotifyHierarchyChanged();

 private:
  friend class Scene;
  friend class Transform;
  friend class SceneManager;
  explicit GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> c);
  // Recomputes active-in-hierarchy below this object and runs enable / disable hooks.
  void RefreshActive();
  void CollectHierarchy(std::vector<GameObject*>& out);

  std::string _name;
  ObjectId _id;
  Scene* _scene;
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  Component* _hot[kHotSlotCount] = {};  // the first component of each hot class
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyed = false;
  size_t _sceneIndex = 0;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : _transform.Children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents<T>(out);
  for (Transform* child : _transform.Children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}
template <class T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T> T* CloneMap::Remap(T* source) const {
  if (!source) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return Remap(static_cast<GameObject*>(source));
  } else if constexpr (std::is_same_v<T, Transform>) {
    GameObject* m = Map(&source->gameObject());
    return m ? &m->transform() : source;
  } else {
    GameObject* m = Map(&source->gameObject());
    if (!m) return source;
    int index = source->gameObject().IndexOf(source);
    if (index < 0 || index >= static_cast<int>(m->Components().size())) return nullptr;
    return dynamic_cast<T*>(m->Components()[static_cast<size_t>(index)].get());
  }
}

template <class T> Ref<T>::Ref(T* target) : _target(target) {
  if (!target) return;
  if constexpr (std::is_same_v<T, GameObject>) _id = target->Id();
  else if constexpr (std::is_same_v<T, Transform>) _id = target->gameObject().Id();
  else _id = target->gameObject().Id();
}
template <class T> T* Ref<T>::Get() const {
  if (!_target) return nullptr;
  GameObject* owner = ObjectRegistry::Resolve(_id);
  if (!owner || owner->IsDestroyed()) return nullptr;
  return _target;
}

}  // namespace jk
