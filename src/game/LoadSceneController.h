#pragma once
// The boot scene: the maker's logo fades in while the main scene loads behind it; the switch
// waits for both the loading and the minimum time on screen.
#include <string>

#include "platform/core/Component.h"

namespace jk {

class AsyncOperation;
class SpriteRenderer;

class LoadSceneController : public ComponentOf<LoadSceneController> {
 public:
  static LoadSceneController* Instance() { return _instance; }
  bool TimerDone() const { return _timerDone; }

  SpriteRenderer* _vestrelLogoImage = nullptr;
  std::string _nextScene = "Game";
  float _minimumLogoSeconds = 4.1f;
  float _fadeSeconds = 1.1f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  Routine LoadRoutine();
  Routine TimerRoutine();
  Routine FadeIn();
  static inline LoadSceneController* _instance = nullptr;
  AsyncOperation* _async = nullptr;
  bool _timerDone = false;
};

}  // namespace jk
