#include "game/CrossingEdges.h"

#include <algorithm>

#include "game/CrashCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace jk {

void CrossingEdges::AddStrip(SpriteRenderer& renderer, std::string sprite) {
  _strips.push_back({&renderer, std::move(sprite), false});
}

int CrossingEdges::LoadedStrips() const {
  return static_cast<int>(std::count_if(_strips.begin(), _strips.end(), [](const Strip& s) { return s.loaded; }));
}

void CrossingEdges::Update() {
  const Camera* camera = Camera::Main();
  if (!camera || !_load) return;
  float x = camera->transform().Position().x, lo = x, hi = x;
  if (const CrashCamera* crash = CrashCamera::Instance()) {
    lo = std::min(lo, crash->FramedCentre().x);
    hi = std::max(hi, crash->FramedCentre().x);
  }
  float half = camera->OrthographicSize() * camera->Aspect();
  lo -= half;
  hi += half;
  for (Strip& s : _strips) {
    if (s.loaded) continue;
    float centre = s.renderer->transform().Position().x, halfWidth = s.renderer->Size().x / 2;
    if (centre + halfWidth <= lo || centre - halfWidth >= hi) continue;
    s.renderer->SetSprite(_load(s.sprite));
    s.loaded = true;  // a picture that failed to load is not tried every frame
  }
}

}  // namespace jk
