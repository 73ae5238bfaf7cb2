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

// Strips a crash's glide can bring into view come in with the round, so the glide's frames
// rasterise nothing; the rest wait until a view reaches them.
void CrossingEdges::Start() { LoadInView(true); }

void CrossingEdges::Update() { LoadInView(false); }

void CrossingEdges::LoadInView(bool withGlides) {
  const Camera* camera = Camera::Main();
  if (!camera || !_load) return;
  float x = camera->transform().Position().x, lo = x, hi = x;
  const CrashCamera* crash = CrashCamera::Instance();
  if (crash) {
    lo = std::min(lo, crash->FramedCentre().x);
    hi = std::max(hi, crash->FramedCentre().x);
  }
  float half = camera->OrthographicSize() * camera->Aspect();
  lo -= half;
  hi += half;
  // A crash happens on the crossing and is framed with a margin round it: no glide shows
  // more than that margin beyond the crossing's sides.
  const SpriteRenderer* ground = GetComponent<SpriteRenderer>();
  if (withGlides && crash && ground) {
    float centre = transform().Position().x, reach = ground->Size().x / 2 + crash->Margin();
    lo = std::min(lo, centre - reach);
    hi = std::max(hi, centre + reach);
  }
  for (Strip& s : _strips) {
    if (s.loaded) continue;
    float centre = s.renderer->transform().Position().x, halfWidth = s.renderer->Size().x / 2;
    if (centre + halfWidth <= lo || centre - halfWidth >= hi) continue;
    s.renderer->SetSprite(_load(s.sprite));
    s.loaded = true;  // a picture that failed to load is not tried every frame
  }
}

}  // namespace jk
