/*
 * Runs the life of scene objects and their components: creation, cloning, waking, deactivation and
 * destruction, plus the slot table that turns ids into pointers. An object takes its id in the
 * constructor and gives it back in the destructor. Changes of activity go through RefreshActive,
 * which compares the wanted state with the cached _activeInHierarchy, runs the component hooks and
 * then descends to the children. Destroy marks a tree and queues its top id; ProcessDestroyQueue
 * later passes that to DestroyImmediate, which runs the hooks before it frees memory. The table,
 * free list and queue are process-wide and take no locks, so this code belongs on one thread.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace jk {

// ---- registry -------------------------------------------------------------

namespace {
struct Slot {
  GameObject* object = nullptr;
  uint32_t generation = 1;
};
// Never freed: objects of static scenes may unregister during exit, after normal statics died.
std::vector<Slot>& Slots() {
  static auto* slots = new std::vector<Slot>(1);  // index 0 is the null id
  return *slots;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}
size_t g_live = 0;
}  // namespace

ObjectId ObjectRegistry::Register(GameObject* object) {
  auto& slots = Slots();
  uint32_t index;
  if (!FreeSlots().empty()) {
    index = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // The free list never holds more than every slot: with that room, a destruction never allocates.
    FreeSlots().reserve(slots.capacity());
  }
  slots[index].object = object;
  ++g_live;
  return {index, slots[index].generation};
}

// A null, out-of-range or stale id is ignored, so a second call with the same id does nothing.
// Example: freeing {3, 1} moves slot 3 to generation 2; the next object to reuse the slot gets {3,
// 2}, while {3, 1} resolves to null.
void ObjectRegistry::Unregister(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].object = nullptr;
  ++slots[id.index].generation;  // every outstanding handle to this slot is now stale
  FreeSlots().push_back(id.index);
  --g_live;
}

GameObject* ObjectRegistry::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return g_live; }

// ---- component ------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

// On an inactive object just the flag changes, and RefreshActive runs the enable hook once the
// object wakes. Disabling here does not stop the component's routines, whereas deactivating the
// object does.
void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_gameObject) _gameObject->NotifyHierarchyChanged();
  if (!_gameObject || !_gameObject->ActiveInHierarchy()) return;
  if (enabled) CallEnable();
  else CallDisable();
}

void Component::CallAwake() {
  if (_awoken) return;
  // Set before the hook, so an Awake that leads back here does not run twice.
  _awoken = true;
  Awake();
}

void Component::CallEnable() {
  if (_onEnableCalled || _destroying) return;
  _onEnableCalled = true;
  OnEnable();
  // Asked again at each enabling until _started is set; after that the engine is not told.
  if (!_started) Engine::Instance().RegisterComponent(this);
}

void Component::CallDisable() {
  if (!_onEnableCalled) return;
  _onEnableCalled = false;
  OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return RoutineRunner::Instance().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { RoutineRunner::Instance().Stop(handle); }
void Component::StopAllRoutines() { RoutineRunner::Instance().StopAll(this); }

// ---- game object ----------------------------------------------------------

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {
  _id = ObjectRegistry::Register(this);
}

GameObject::~GameObject() {
  // The engine keeps raw component pointers, so they are withdrawn before the components are
  // freed. The id goes last and still resolves while component destructors run.
  for (auto& c : _components) Engine::Instance().UnregisterComponent(c.get());
  _components.clear();
  ObjectRegistry::Unregister(_id);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Scene& scene = parent && parent->gameObject()._scene ? *parent->gameObject()._scene
                                                       : SceneManager::Instance().CreationScene();
  GameObject& g = scene.NewObject(std::move(name));
  if (parent) {
    // With a parent, the new object leaves the scene's root list, so it is reached through one
    // link only.
    scene.RemoveRoot(&g._transform);
    g._transform._parent = parent;
    parent->_children.push_back(&g._transform);
  }
  g.RefreshActive();
  return g;
}

namespace {
// Copies names, local transforms and the tree's shape, without components, and records each source
// and copy pair in map.
GameObject& CopyTree(const GameObject& src, Transform* parent, CloneMap& map, std::vector<GameObject*>& made) {
  GameObject& g = GameObject::Create(src.Name(), parent);
  // Built inactive so no hook runs before every reference is remapped.
  g.SetActive(false);
  map.Add(&src, &g);
  made.push_back(&g);
  const Transform& st = src.transform();
  g.transform().SetLocalPosition(st.LocalPosition());
  g.transform().SetLocalRotation(st.LocalRotation());
  g.transform().SetLocalScale(st.LocalScale());
  for (Transform* child : st.Children()) CopyTree(child->gameObject(), &g.transform(), map, made);
  return g;
}
}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent, const std::string* name) {
  CloneMap map;
  std::vector<GameObject*> made;
  GameObject& root = CopyTree(original, parent, map, made);
  // Components are copied after the whole tree exists so OnCloned can find every copy.
  std::vector<const GameObject*> sources;
  // The stack yields parents before their children, which the reverse walk below relies on.
  std::vector<const GameObject*> stack{&original};
  while (!stack.empty()) {
    const GameObject* s = stack.back();
    stack.pop_back();
    sources.push_back(s);
    for (Transform* c : s->transform().Children()) stack.push_back(&c->gameObject());
  }
  for (const GameObject* s : sources) {
    GameObject* copy = map.Map(s);
    for (auto& c : s->_components) {
      auto cc = c->Clone();
      cc->_gameObject = nullptr;
      // The copy starts as if it had never lived, so its own Awake and enable hooks run when it
      // wakes.
      cc->_awoken = cc->_onEnableCalled = cc->_started = cc->_destroying = false;
      cc->_updateSlot = -1;
      copy->Attach(std::move(cc));
    }
  }
  // Needs all components attached: CloneMap::Remap finds a counterpart by its index in the copy's
  // list, which matches because they were attached in source order.
  for (const GameObject* s : sources)
    for (auto& c : map.Map(s)->_components) c->OnCloned(map);
  root._name = name ? *name : original._name + "(Clone)";
  // Restore the template's active flags, children first so each wakes once.
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) map.Map(*it)->_activeSelf = (*it)->_activeSelf;
  root.RefreshActive();
  return root;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_asGraphic = nullptr;
  raw->_asLayoutElement = nullptr;
  raw->_asLayoutController = nullptr;
  raw->BindRoles();
  int slot = raw->HotSlot();
  // The first component of a hot class keeps the slot; later ones stay reachable through
  // _components.
  if (slot >= 0 && slot < kHotSlotCount && !_hot[slot]) _hot[slot] = raw;
  _components.push_back(std::move(c));
  NotifyHierarchyChanged();
  if (_activeInHierarchy && !_destroyed) {  // an object on its way out wakes nothing new
    raw->CallAwake();
    // Activity is read again because Awake may have deactivated or destroyed this object.
    if (raw->_enabled && _activeInHierarchy && !_destroyed) raw->CallEnable();
  }
}

void GameObject::NotifyHierarchyChanged() {
  for (Component* c : _hot)
    if (c) c->OnHierarchyChanged();
}

int GameObject::IndexOf(const Component* c) const {
  for (size_t i = 0; i < _components.size(); ++i)
    if (_components[i].get() == c) return static_cast<int>(i);
  return -1;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  const Transform* p = _transform.Parent();
  // Active needs four things: the own flag, no pending destruction, an active parent (a root
  // passes) and an activated scene.
  bool now = _activeSelf && !_destroyed && (p ? p->gameObject()._activeInHierarchy : true) &&
             _scene && _scene->IsActivated();
  // Children depend on this object's cached state, so when it is unchanged the subtree needs no
  // visit.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  NotifyHierarchyChanged();
  if (now) {
    // The size is read on each pass because a hook may add components. Those were already woken by
    // Attach, and the flags in CallAwake and CallEnable make the second call harmless.
    for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
      Component* c = _components[i].get();
      c->CallAwake();
      if (c->_enabled && _activeInHierarchy && !_destroyed) c->CallEnable();
    }
  } else {
    for (size_t i = 0; i < _components.size(); ++i) {
      Component* c = _components[i].get();
      c->CallDisable();
      RoutineRunner::Instance().StopAll(c);
    }
  }
  // Index loop: a hook may re-parent children while we walk them.
  for (size_t i = 0; i < _transform._children.size(); ++i) _transform._children[i]->_gameObject->RefreshActive();
}

void GameObject::CollectHierarchy(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (Transform* c : _transform._children) c->_gameObject->CollectHierarchy(out);
}

namespace {
std::vector<ObjectId>& DestroyQueue() {
  static auto* q = new std::vector<ObjectId>();
  return *q;
}
}  // namespace

// Hooks and freeing wait for the queue, but Ref::Get returns null for the whole tree at once.
// Destroying a parent and then its child queues one entry, since the child is already marked.
void GameObject::Destroy(GameObject* object) {
  if (!object || object->_destroyed) return;
  std::vector<GameObject*> all;
  object->CollectHierarchy(all);
  DestroyQueue().push_back(object->_id);
  for (GameObject* g : all) g->_destroyed = true;
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object) return;
  std::vector<GameObject*> all;
  object->CollectHierarchy(all);
  // Disable hooks run across the whole tree before any OnDestroy, while all objects are still
  // allocated and linked. Setting _destroying first keeps a hook from enabling the component
  // again.
  for (GameObject* g : all) {
    for (auto& c : g->_components) {
      c->_destroying = true;
      c->CallDisable();
      RoutineRunner::Instance().StopAll(c.get());
    }
  }
  for (GameObject* g : all) {
    g->_activeInHierarchy = false;
    g->_destroyed = true;
    // A component that never woke gets no OnDestroy.
    for (auto& c : g->_components)
      if (c->_awoken) c->OnDestroy();
  }
  // A group that loses a child lays out again.
  if (Transform* parent = object->_transform._parent) parent->gameObject().NotifyHierarchyChanged();
  object->_transform.DetachFromParent();
  // Children are freed before their parents, with links cut first so that no transform points at
  // freed memory.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = *it;
    g->_transform._parent = nullptr;
    g->_transform._children.clear();
    Scene* s = g->_scene;
    std::unique_ptr<GameObject> owned = s->Release(g);
    owned.reset();
  }
}

// Runs the deferred destructions; called by the engine at the end of each frame.
void ProcessDestroyQueue() {
  auto& q = DestroyQueue();
  while (!q.empty()) {
    std::vector<ObjectId> batch;
    // Hooks may queue more objects while the batch runs; these land in the emptied queue and are
    // handled by the next pass of the outer loop. An id whose object has already gone resolves to
    // null and is skipped.
    batch.swap(q);
    for (ObjectId id : batch)
      if (GameObject* g = ObjectRegistry::Resolve(id)) GameObject::DestroyImmediate(g);
  }
}

// Moves the whole tree that contains the object, even when a child is passed. Ownership changes
// scene but the objects are not rebuilt, so ids and Refs stay valid.
void GameObject::DontDestroyOnLoad(GameObject& object) {
  Transform* root = object._transform.Root();
  GameObject& r = root->gameObject();
  Scene& persistent = SceneManager::Instance().PersistentScene();
  if (r._scene == &persistent) return;
  std::vector<GameObject*> all;
  r.CollectHierarchy(all);
  r._scene->RemoveRoot(root);
  for (GameObject* g : all) persistent.Adopt(g->_scene->Release(g));
  persistent.AddRoot(root);
  // The activated state now comes from the persistent scene, so activity is worked out afresh.
  r.RefreshActive();
}

namespace {
GameObject* FindIn(Transform* t, std::string_view name) {
  GameObject& g = t->gameObject();
  // An inactive object hides its whole subtree from the search.
  if (!g.ActiveInHierarchy()) return nullptr;
  if (g.Name() == name) return &g;
  for (Transform* c : t->Children())
    if (GameObject* f = FindIn(c, name)) return f;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  SceneManager::Instance().ForEachScene([&](Scene& s) {
    for (Transform* r : s.Roots())
      if (!found) found = FindIn(r, name);
  });
  return found;
}

std::string GameObject::Path() const {
  std::string path = _name;
  for (const Transform* t = _transform.Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
  return path;
}

}  // namespace jk
