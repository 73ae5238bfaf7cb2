#include "platform/core/Scene.h"

#include <algorithm>

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/BackgroundFileWriter.h"

namespace jk {

Scene::Scene(std::string name) : _name(std::move(name)) {}
Scene::~Scene() {
  DestroyAll();
  for (auto& fn : _onUnload) fn();
}

GameObject& Scene::NewObject(std::string name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
  GameObject& g = *owned;
  Adopt(std::move(owned));
  AddRoot(&g.transform());
  return g;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->_scene = this;
  object->_sceneIndex = _objects.size();
  _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  size_t i = object->_sceneIndex;
  if (i >= _objects.size() || _objects[i].get() != object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(_objects[i]);
  if (i + 1 != _objects.size()) {
    _objects[i] = std::move(_objects.back());
    _objects[i]->_sceneIndex = i;
  }
  _objects.pop_back();
  if (!object->transform().Parent()) RemoveRoot(&object->transform());
  object->_scene = nullptr;
  return owned;
}

void Scene::AddRoot(Transform* t, int index) {
  if (index < 0 || index > static_cast<int>(_roots.size())) _roots.push_back(t);
  else _roots.insert(_roots.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
  auto it = std::find(_roots.begin(), _roots.end(), t);
  if (it != _roots.end()) _roots.erase(it);
}

void Scene::Activate() {
  _activated = true;
  // Waking hooks may move roots away (DontDestroyOnLoad) or destroy them: walk a snapshot.
  std::vector<ObjectId> roots;
  roots.reserve(_roots.size());
  for (Transform* t : _roots) roots.push_back(t->gameObject().Id());
  for (ObjectId id : roots)
    if (GameObject* g = ObjectRegistry::Resolve(id)) g->RefreshActive();
}

size_t Scene::ActiveObjectCount() const {
  size_t n = 0;
  for (auto& o : _objects) n += o->ActiveInHierarchy() ? 1 : 0;
  return n;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (auto& o : _objects) fn(*o);
}

void Scene::DestroyAll() {
  while (!_roots.empty()) GameObject::DestroyImmediate(&_roots.back()->gameObject());
  _objects.clear();
}

// ---- scene manager ----------------------------------------------------------

SceneManager& SceneManager::Instance() {
  static SceneManager manager;
  return manager;
}

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Empty")), _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
  _active->_activated = true;
  _persistent->_activated = true;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& b : _builders)
    if (b.first == name) { b.second = std::move(builder); return; }
  _builders.emplace_back(name, std::move(builder));
}

bool SceneManager::Has(const std::string& name) const {
  return std::any_of(_builders.begin(), _builders.end(), [&](auto& b) { return b.first == name; });
}

Scene& SceneManager::CreationScene() { return _building ? *_building : *_active; }

void SceneManager::ForEachScene(const std::function<void(Scene&)>& fn) {
  fn(*_active);
  fn(*_persistent);
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  for (auto& b : _builders) {
    if (b.first != name) continue;
    Scene* previous = _building;
    _building = scene.get();
    b.second(*scene);
    _building = previous;
    return scene;
  }
  return nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  _pendingLoad = name;
  return true;
}

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->_sceneName = name;
  _operations.push_back(std::move(op));
  return _operations.back().get();
}

void SceneManager::Step() {
  for (auto& op : _operations) {
    if (op->_done || op->_staged) continue;
    // Loading is spread over frames: the scene is built unactivated on the frame after the
    // request, so the caller sees progress move before the switch.
    if (op->_framesWaited++ == 0) continue;
    op->_staged = Build(op->_sceneName);
    op->_progress = 0.9f;
  }
}

bool SceneManager::Loading() const {
  return !_pendingLoad.empty() ||
         std::any_of(_operations.begin(), _operations.end(), [](const auto& op) { return !op->_done; });
}

void SceneManager::EndFrame() {
  if (!_pendingLoad.empty()) {
    std::string name = std::move(_pendingLoad);
    _pendingLoad.clear();
    if (auto scene = Build(name)) SwapIn(std::move(scene));
  }
  for (auto& op : _operations) {
    if (op->_done || !op->_staged || !op->_allowActivation) continue;
    SwapIn(std::move(op->_staged));
    op->_progress = 1.0f;
    op->_done = true;
  }
}

void SceneManager::SwapIn(std::unique_ptr<Scene> scene) {
  BackgroundFileWriter::Shared().Wait();  // what the old scene saved is on disk first
  std::unique_ptr<Scene> old = std::move(_active);
  old.reset();  // the old scene's objects get their disable and destroy hooks now
  _active = std::move(scene);
  Time::MarkLevelLoaded();
  Trace::Event("scene", {{"name", _active->Name()}});
  Log::Info("Scene loaded: " + _active->Name());
  _active->Activate();
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // Loading leaves freed pages (decoders, rasterisers, the old scene) in the heap; give them back.
  malloc_trim(0);
#endif
}

void SceneManager::Shutdown() {
  _operations.clear();
  _active = std::make_unique<Scene>("Empty");
  _active->_activated = true;
  _persistent->DestroyAll();
}

}  // namespace jk
