#pragma once
// Scenes own their objects. A scene is built by a registered function (from data);
// a background load builds it unactivated, holds it at progress 0.9 until allowed,
// then swaps it in at the end of a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jk {

class GameObject;
class Transform;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  bool IsActivated() const { return _activated; }
  const std::vector<Transform*>& Roots() const { return _roots; }
  size_t ObjectCount() const { return _objects.size(); }
  size_t ActiveObjectCount() const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Runs once the scene's objects are gone (pictures only this scene showed are let go).
  void OnUnload(std::function<void()> fn) { _onUnload.push_back(std::move(fn)); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  GameObject& NewObject(std::string name);
  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(Transform* t, int index = -1);
  void RemoveRoot(Transform* t);
  void Activate();
  void DestroyAll();

  std::string _name;
  bool _activated = false;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Transform*> _roots;
  std::vector<std::function<void()>> _onUnload;
};

class AsyncOperation {
 public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  bool AllowSceneActivation() const { return _allowActivation; }
  void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

 private:
  friend class SceneManager;
  float _progress = 0;
  bool _done = false;
  bool _allowActivation = true;
  std::string _sceneName;
  std::unique_ptr<Scene> _staged;
  int _framesWaited = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static SceneManager& Instance();

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Replaces the active scene at the end of this frame.
  bool LoadScene(const std::string& name);
  // Builds over the next frames; the operation stays valid until it is done and one frame more.
  AsyncOperation* LoadSceneAsync(const std::string& name);

  Scene* ActiveScene() const { return _active.get(); }
  Scene& PersistentScene() { return *_persistent; }
  // Where GameObject::Create puts new objects right now.
  Scene& CreationScene();
  void ForEachScene(const std::function<void(Scene&)>& fn);

  // Engine side.
  void Step();      // advances background loads
  void EndFrame();  // swaps in a pending scene
  bool Loading() const;  // a scene waits to be built or swapped in
  void Shutdown();

 private:
  SceneManager();
  void SwapIn(std::unique_ptr<Scene> scene);
  std::unique_ptr<Scene> Build(const std::string& name);

  std::vector<std::pair<std::string, Builder>> _builders;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  Scene* _building = nullptr;
  std::string _pendingLoad;
  std::vector<std::unique_ptr<AsyncOperation>> _operations;
};

}  // namespace jk
