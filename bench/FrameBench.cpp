// The frame loop under load: 1,000 sprites that move every frame, each with a collider,
// run headless through the real Engine::Tick. Prints per-frame cost and allocations.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace jk;

namespace {
// Kept at namespace scope because each renderer is given its address, and the scene callback that
// fills it in returns before the ticks run.
Sprite g_sprite;

class Wanderer : public ComponentOf<Wanderer> {
 protected:
  void Start() override {
    _v = {Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)};
  }
  void Update() override {
    Vector3 p = transform().Position();
    p.x += _v.x * Time::DeltaTime();
    p.y += _v.y * Time::DeltaTime();
    // The turn takes effect on the next frame, so a sprite can overshoot by one step: from 8.98 a
    // step of 0.05 stores 9.03, and the following one heads back.
    if (std::fabs(p.x) > 9) _v.x = -_v.x;
    if (std::fabs(p.y) > 16) _v.y = -_v.y;
    transform().SetPosition(p);
  }

 private:
  Vector2 _v;
};

// Takes a copy, so sorting leaves the caller's samples in order. The index rounds down without
// interpolation: for 600 samples, 0.5 picks index 299 and 0.99 picks 593. The vector must not be
// empty, as size() - 1 would wrap.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}
}  // namespace

int main() {
  EngineConfig config;
  config.headless = true;
  config.windowWidth = 540;
  config.windowHeight = 960;
  config.assetsDir = JK_SOURCE_ASSETS;
  config.dataDir = "/tmp/jk-bench-data";
  std::string error;
  if (!Engine::Instance().Init(config, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SceneManager::Instance().Register("Bench", [](Scene&) {
    g_sprite.texture = Texture::White();
    g_sprite.rect = {0, 0, 4, 4};
    // Four pixels at four per unit make the sprite one world unit wide.
    g_sprite.pixelsPerUnit = 4;
    GameObject::Create("Main Camera").AddComponent<Camera>();
    for (int i = 0; i < 1000; ++i) {
      GameObject& g = GameObject::Create("Sprite");
      // Starting positions lie within the limits where Wanderer turns round.
      g.transform().SetPosition({Random::Range(-9.0f, 9.0f), Random::Range(-16.0f, 16.0f), 0});
      auto& sr = g.AddComponent<SpriteRenderer>();
      sr.SetSprite(&g_sprite);
      sr.SetSize({0.6f, 0.3f});
      auto& box = g.AddComponent<BoxCollider2D>();
      box.SetSize({0.6f, 0.3f});
      // Alternates, giving 500 trigger colliders and 500 solid ones.
      box.SetIsTrigger(i % 2 == 0);
      g.AddComponent<Wanderer>();
    }
  });
  SceneManager::Instance().LoadScene("Bench");
  SceneManager::Instance().EndFrame();

  Engine& engine = Engine::Instance();
  for (int i = 0; i < 120; ++i) engine.Tick();  // warm up: caches and vectors reach their size

  constexpr int kFrames = 600;
  // Once with drawing (the software renderer, as headless runs use it), once the game's own work.
  for (bool render : {true, false}) {
    engine.SetRenderEnabled(render);
    std::vector<double> micros;
    // Reserved before the counters are read, so the push_back calls in the loop never allocate and
    // the difference belongs to the ticks.
    micros.reserve(kFrames);
    uint64_t allocs0 = bench::AllocationCount(), bytes0 = bench::AllocatedBytes();
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      engine.Tick();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // Read before the reports below, because each Percentile call copies the vector and would add
    // to the count.
    uint64_t allocs = bench::AllocationCount() - allocs0, bytes = bench::AllocatedBytes() - bytes0;
    const char* what = render ? "frame_1000_sprites" : "update_1000_sprites";
    std::printf("%s_us_p50: %.1f us\n", what, Percentile(micros, 0.5));
    std::printf("%s_us_p99: %.1f us\n", what, Percentile(micros, 0.99));
    std::printf("%s_allocs_per_frame: %.2f count\n", what, static_cast<double>(allocs) / kFrames);
    std::printf("%s_alloc_bytes_per_frame: %.1f bytes\n", what, static_cast<double>(bytes) / kFrames);
  }
  // A peak for the whole process, so it covers start-up, warm-up and both passes, not just the
  // drawn one.
  std::printf("frame_1000_sprites_peak_rss: %.1f MB\n", bench::PeakResidentMB());
  engine.Shutdown();
  return 0;
}
