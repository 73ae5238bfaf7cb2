/*
 * Fades in a logo while the next scene loads, and allows the switch once loading is far enough and
 * a minimum time has passed. Start launches the loader and the timer, and the loader starts the
 * fade. Loader and timer meet in _timerDone, which one sets and the other consumes. The object
 * outlives the scene change so that the loader can trace the boot and then destroy it.
 */
#include "game/LoadSceneController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/SpriteRenderer.h"

namespace jk {

void LoadSceneController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
  if (_vestrelLogoImage) {
    Color c = _vestrelLogoImage->GetColor();
    c.a = 0;  // invisible until the fade starts
    _vestrelLogoImage->SetColor(c);
  }
}

void LoadSceneController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void LoadSceneController::OnCloned(const CloneMap& map) { _vestrelLogoImage = map.Remap(_vestrelLogoImage); }

void LoadSceneController::Start() {
  StartRoutine(LoadRoutine());
  StartRoutine(TimerRoutine());
}

Routine LoadSceneController::FadeIn() {
  Ref<SpriteRenderer> logo(_vestrelLogoImage);
  for (float t = 0; t < _fadeSeconds;) {
    co_await NextFrame{};
    t += Time::DeltaTime();
    // Looked up again after each wait, so the fade simply ends if the logo has gone.
    SpriteRenderer* sr = logo.Get();
    if (!sr) co_return;
    Color c = sr->GetColor();
    // Half way through, alpha is already about 0.71; the cap keeps a long last frame from passing
    // the peak.
    c.a = std::sin(std::min(1.0f, t / _fadeSeconds) * kPi / 2);  // OutSine
    sr->SetColor(c);
  }
}

Routine LoadSceneController::LoadRoutine() {
  StartRoutine(FadeIn());
  _async = SceneManager::Instance().LoadSceneAsync(_nextScene);
  if (!_async) co_return;
  _async->SetAllowSceneActivation(false);
  for (;;) {
    co_await NextFrame{};
    if (_async->IsDone()) {
      Trace::Event("boot", {{"scene", _nextScene}, {"seconds", Time::GameTime()}});
      GameObject::Destroy(&gameObject());
      co_return;
    }
    if (_async->Progress() >= 0.9f && _timerDone) {
      // Clearing the flag makes this branch run once; the IsDone check above finishes on a later
      // frame.
      _timerDone = false;
      _async->SetAllowSceneActivation(true);
    }
  }
}

Routine LoadSceneController::TimerRoutine() {
  co_await WaitSeconds{_minimumLogoSeconds};
  _timerDone = true;
}

}  // namespace jk
