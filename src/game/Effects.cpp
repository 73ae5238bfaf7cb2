#include "game/Effects.h"

#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace jk::Effects {

namespace {

// Pulses share ids across cars, so the newest one wins, as a kill-by-id would do.
std::unordered_map<std::string, RoutineHandle>& PulsesById() {
  static std::unordered_map<std::string, RoutineHandle> m;
  return m;
}

float OutQuad(float u) { return 1 - (1 - u) * (1 - u); }

Routine ScaleTo(Ref<Transform> target, float from, float to, float seconds) {
  for (float t = 0; t < seconds;) {
    co_await NextFrame{};
    t += Time::DeltaTime();
    Transform* tr = target.Get();
    if (!tr) co_return;
    float v = from + (to - from) * OutQuad(std::min(1.0f, t / seconds));
    tr->SetLocalScale({v, v, 1});
  }
}

Routine Pulse(Ref<Transform> target, float peak, float half) {
  co_await ScaleTo(target, 1, peak, half);
  co_await ScaleTo(target, peak, 1, half);
}

Routine AlphaTo(Ref<SpriteRenderer> overlay, float to, float seconds) {
  SpriteRenderer* sr = overlay.Get();
  if (!sr) co_return;
  float from = sr->GetColor().a;
  for (float t = 0; t < seconds;) {
    co_await NextFrame{};
    t += Time::DeltaTime();
    if (!(sr = overlay.Get())) co_return;
    Color c = sr->GetColor();
    c.a = from + (to - from) * OutQuad(std::min(1.0f, t / seconds));
    sr->SetColor(c);
  }
}

Routine Flash(Ref<SpriteRenderer> overlay) {
  for (int i = 0; i < 3; ++i) {
    co_await AlphaTo(overlay, 0.75f, 0.2f);
    co_await AlphaTo(overlay, 0.2f, 0.1f);
  }
  co_await AlphaTo(overlay, 0.75f, 0.2f);
  co_await AlphaTo(overlay, 0.0f, 0.1f);
}

Routine Shake(Ref<Transform> camera, float duration, float strength, int vibrato, float randomness,
              std::function<void()> done) {
  Transform* cam = camera.Get();
  if (!cam) co_return;
  Vector3 start = cam->LocalPosition();
  int hops = std::max(2, static_cast<int>(vibrato * duration));
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < hops; ++i) {
    float magnitude = strength * (1.0f - static_cast<float>(i) / hops);
    angle = angle - 180 + Random::Range(-randomness, randomness);
    Vector3 offset{std::cos(angle * kDeg2Rad) * magnitude, std::sin(angle * kDeg2Rad) * magnitude, 0};
    if (!(cam = camera.Get())) co_return;
    cam->SetLocalPosition(start + offset);
    co_await WaitSeconds{duration / hops};
  }
  if ((cam = camera.Get())) cam->SetLocalPosition(start);
  if (done) done();
}

}  // namespace

void PulseScale(Component& owner, Transform& target, std::string_view id, float peak, float halfSeconds) {
  auto& pulses = PulsesById();
  auto it = pulses.find(std::string(id));
  if (it != pulses.end()) RoutineRunner::Instance().Stop(it->second);
  RoutineHandle h = owner.StartRoutine(Pulse(Ref<Transform>(&target), peak, halfSeconds));
  if (it != pulses.end()) it->second = h;
  else pulses.emplace(std::string(id), h);
}

void DamageFlash(Component& owner, SpriteRenderer& overlay) { owner.StartRoutine(Flash(Ref<SpriteRenderer>(&overlay))); }

void ShakeCamera(Component& owner, float duration, float strength, int vibrato, float randomness,
                 std::function<void()> done) {
  Camera* cam = Camera::Main();
  if (!cam) {
    if (done) done();
    return;
  }
  owner.StartRoutine(Shake(Ref<Transform>(&cam->transform()), duration, strength, vibrato, randomness, std::move(done)));
}

void SetSmokeColors(GameObject*, Color, Color) {}
void SetSmokeFallback(GameObject*) {}

void PlaySoundEffect(SoundEffectType type) {
  static constexpr const char* kNames[] = {"ButtonClick", "MissionComplete", "MissionClaim"};
  Trace::Event("sound", {{"effect", kNames[static_cast<int>(type)]}});
}

}  // namespace jk::Effects
