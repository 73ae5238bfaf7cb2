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

// A crash is framed wherever a car can be, out to where the roads leave the town, so a glide
// can show any strip: with crashes framed, every strip comes with the round and no glide's
// frames rasterise one. Without, a strip waits until the view reaches it.
void CrossingEdges::Start() {
  if (!CrashCamera::Instance()) return;
  for (Strip& s : _strips) Load(s);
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
    float centre = s.renderer->transform().Position().x, halfWidth = s.renderer->Size().x / 2;
    if (centre + halfWidth <= lo || centre - halfWidth >= hi) continue;
    Load(s);
  }
}

void CrossingEdges::Load(Strip& s) {
  if (s.loaded || !_load) return;
  s.renderer->SetSprite(_load(s.sprite));
  s.loaded = true;  // a picture that failed to load is not tried every frame
}

}  // namespace jk
