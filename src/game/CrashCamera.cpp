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
  // The part of the view the HUD's bottom bar leaves free, as extents around the centre.
  const float below = half.y - 2 * half.y * _bottomShare, above = half.y;
  auto axis = [](float home, float lo, float hi, float reachBelow, float reachAbove) {
    if (hi - lo > reachBelow + reachAbove) return (lo + hi + reachBelow - reachAbove) / 2;
    return std::clamp(home, hi - reachAbove, lo + reachBelow);
  };
  const float reachX = std::max(0.0f, half.x - _margin);
  Vector2 centre{axis(_home.x, _crashMin.x, _crashMax.x, reachX, reachX),
                 axis(_home.y, _crashMin.y, _crashMax.y, std::max(0.0f, below - _margin), std::max(0.0f, above - _margin))};
  if (centre.x != _target.x || centre.y != _target.y) GlideTo(centre);
}

void CrashCamera::ReturnHome() {
  _framing = false;
  if (_target.x != _home.x || _target.y != _home.y) GlideTo(_home);
}

bool CrashCamera::InFramedView(Vector2 point) const {
  Vector2 half = HalfView();
  return point.x >= _target.x - half.x && point.x <= _target.x + half.x &&
         point.y >= _target.y - half.y + 2 * half.y * _bottomShare && point.y <= _target.y + half.y;
}

// Real time: the glide home starts on menus where the game clock stands still.
void CrashCamera::GlideTo(Vector2 centre) {
  _target = centre;
  _glide.Kill();
  float z = transform().Position().z;
  _glide = Tweens::Move(transform(), {centre.x, centre.y, z}, _glideSeconds).SetEase(Ease::InOutSine).SetUpdate(true);
}

}  // namespace jk
