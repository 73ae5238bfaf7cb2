#pragma once
// Base of every behaviour attached to a scene object. The engine calls the virtual
// hooks in the order Engine.cpp writes down; game code only overrides them.
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Routine.h"

namespace jk {

class GameObject;
class Transform;
class Collider2D;
class CloneMap;
class Graphic;
class ILayoutElement;
class ILayoutController;

// Component classes looked up on every frame keep a slot on their object instead of being
// found by a scan: they declare `static constexpr int kHotSlot` below kHotSlotCount
// (the UI's RectTransform 0, Canvas 1, RectMask2D 2).
inline constexpr int kHotSlotCount = 3;

class Component {
 public:
  Component() = default;
  Component(const Component&) = default;  // Clone() copies editor-set values through this
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T> T* GetComponent() const;

  // What the UI's per-frame walks ask of a component, known since it was attached.
  Graphic* AsGraphic() const { return _asGraphic; }
  ILayoutElement* AsLayoutElement() const { return _asLayoutElement; }
  ILayoutController* AsLayoutController() const { return _asLayoutController; }

  // A copy for a new object made from a template; owner and lifecycle state are reset.
  virtual std::unique_ptr<Component> Clone() const = 0;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnCollisionEnter2D(const Collider2D& /*other*/) {}
  virtual void OnTriggerEnter2D(const Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(const Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(const Collider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}  // the window lost or regained the keyboard
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After a template copy: point references into the source hierarchy at the copies.
  virtual void OnCloned(const CloneMap& /*map*/) {}
  // The object's activity, parent, sibling order or components changed, or one of its
  // components was switched on or off. Sent to the object's hot components (layout listens).
  virtual void OnHierarchyChanged() {}
  // Set on attach by ComponentOf from the class's own bases.
  virtual int HotSlot() const { return -1; }
  virtual void BindRoles() {}

  Graphic* _asGraphic = nullptr;
  ILayoutElement* _asLayoutElement = nullptr;
  ILayoutController* _asLayoutController = nullptr;

 private:
  friend class GameObject;
  friend class Engine;
  friend class ContactWorld;
  void CallAwake();
  void CallEnable();
  void CallDisable();

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _onEnableCalled = false;  // OnEnable ran more recently than OnDisable
  bool _started = false;
  bool _destroying = false;
  int _updateSlot = -1;  // index in the engine's update list
};

// Components written for the engine derive from this to get Clone() for free.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  int HotSlot() const override {
    if constexpr (requires { Derived::kHotSlot; }) return Derived::kHotSlot;
    else return -1;
  }
  void BindRoles() override {
    Derived* self = static_cast<Derived*>(this);
    if constexpr (std::is_base_of_v<Graphic, Derived>) this->_asGraphic = self;
    if constexpr (std::is_base_of_v<ILayoutElement, Derived>) this->_asLayoutElement = self;
    if constexpr (std::is_base_of_v<ILayoutController, Derived>) this->_asLayoutController = self;
  }
};

// Maps objects of a template hierarchy to their copies.
class CloneMap {
 public:
  void Add(const GameObject* source, GameObject* copy) { _map[source] = copy; }
  GameObject* Map(const GameObject* source) const {
    auto it = _map.find(source);
    return it == _map.end() ? nullptr : it->second;
  }
  // A pointer into the template becomes the matching object or component of the copy;
  // anything outside the template is kept as it is.
  GameObject* Remap(GameObject* source) const {
    GameObject* m = Map(source);
    return m ? m : source;
  }
  template <class T> T* Remap(T* source) const;

 private:
  std::unordered_map<const GameObject*, GameObject*> _map;
};

}  // namespace jk
