#include "game/CrashCamera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace jk {

void CrashCamera::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _camera = gameObject().GetComponent<Camera>();
  Vector3 p = transform().Position();
  _home = _target = {p.x, p.y};
}

void CrashCamera::OnDestroy() {
  _glide.Kill();
  if (_instance == this) _instance = nullptr;
}

Vector2 CrashCamera::HalfView() const {
  float h = _camera ? _camera->OrthographicSize() : 16;
  return {h * (_camera ? _camera->Aspect() : 0.5625f), h};
}

// The smallest shift from home that keeps the margin round every crash; a spread wider than
// the view is centred instead.
void CrashCamera::FrameCrash(Vector2 point) {
  if (!_framing) {
    _framing = true;
    _crashMin = _crashMax = point;
  } else {
    _crashMin = {std::min(_crashMin.x, point.x), std::min(_crashMin.y, point.y)};
    _crashMax = {std::max(_crashMax.x, point.x), std::max(_crashMax.y, point.y)};
  }
  Vector2 half = HalfView();
  auto axis = [](float home, float lo, float hi, float reach) {
    if (hi - lo > 2 * reach) return (lo + hi) / 2;
    return std::clamp(home, hi - reach, lo + reach);
  };
  Vector2 reach{std::max(0.0f, half.x - _margin), std::max(0.0f, half.y - _margin)};
  Vector2 centre{axis(_home.x, _crashMin.x, _crashMax.x, reach.x), axis(_home.y, _crashMin.y, _crashMax.y, reach.y)};
  if (centre.x != _target.x || centre.y != _target.y) GlideTo(centre);
}

void CrashCamera::ReturnHome() {
  _framing = false;
  if (_target.x != _home.x || _target.y != _home.y) GlideTo(_home);
}

bool CrashCamera::InFramedView(Vector2 point) const {
  Vector2 half = HalfView();
  return point.x >= _target.x - half.x && point.x <= _target.x + half.x && point.y >= _target.y - half.y &&
         point.y <= _target.y + half.y;
}

// Real time: the glide home starts on menus where the game clock stands still.
void CrashCamera::GlideTo(Vector2 centre) {
  _target = centre;
  _glide.Kill();
  float z = transform().Position().z;
  _glide = Tweens::Move(transform(), {centre.x, centre.y, z}, _glideSeconds).SetEase(Ease::InOutSine).SetUpdate(true);
}

}  // namespace jk
