/*
 * Starts short cues and keeps no state of its own: the timed ones hand sequences or tweens to the
 * tween runner, and only the shake reports its end, through a callback. Smoke, burst and sound
 * calls do nothing when their object, particle system or controller is absent.
 */
#include "game/Effects.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace jk::Effects {

void PulseScale(Component&, Transform& target, std::string_view id, float peak, float halfSeconds) {
  Tweens::Kill(id);
  // The id lets the next pulse's Kill find this sequence, so two pulses never pull on one scale.
  Sequence& s = Tweens::NewSequence().SetId(id);
  s.Append(Tweens::Scale(target, Vector3{peak, peak, 1}, halfSeconds)).Append(Tweens::Scale(target, Vector3{1, 1, 1}, halfSeconds));
}

void DamageFlash(Component&, SpriteRenderer& overlay) {
  Sequence& s = Tweens::NewSequence();
  for (int i = 0; i < 3; ++i) s.Append(Tweens::Fade(overlay, 0.75f, 0.2f)).Append(Tweens::Fade(overlay, 0.2f, 0.1f));
  // Three rounds of 0.3 s plus this last one make 1.2 s, ending fully transparent.
  s.Append(Tweens::Fade(overlay, 0.75f, 0.2f)).Append(Tweens::Fade(overlay, 0.0f, 0.1f));
}

void ShakeCamera(Component&, float duration, float strength, int vibrato, float randomness, std::function<void()> done) {
  Camera* cam = Camera::Main();
  if (!cam) {
    // Without a camera the callback still runs, at once, so a caller waiting on it is released.
    if (done) done();
    return;
  }
  Tweens::ShakePosition(cam->transform(), duration, strength, vibrato, randomness, true).OnComplete(std::move(done));
}

void SetSmokeColors(GameObject* smoke, Color a, Color b) {
  if (auto* ps = smoke ? smoke->GetComponent<ParticleSystem>() : nullptr) {
    ps->SetStartColor(a, b);
    ps->SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
  }
}

// A skin whose colours do not parse: white fading to red over each puff's life.
void SetSmokeFallback(GameObject* smoke) {
  if (auto* ps = smoke ? smoke->GetComponent<ParticleSystem>() : nullptr) {
    ps->SetStartColor(Color::White());
    // Both smoke setters write both properties, so either can follow the other on the same system.
    ps->SetColorOverLifetime({1, 1, 1, 1}, {1, 0, 0, 0});
  }
}

void PlaySoundEffect(SoundEffectType type) {
  if (AudioController* audio = AudioController::Instance()) audio->PlaySoundEffect(type);
}

namespace {
// Straight down the hierarchy in the order GetComponentsInChildren lists the systems, with
// no list to fill: a crash bursts its smoke without allocating.
void BurstUnder(const GameObject& g) {
  // An inactive object ends the walk here, so its whole subtree stays silent.
  if (!g.ActiveInHierarchy()) return;
  for (const auto& c : g.Components())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->Emit(ps->BurstCount());
  for (const Transform* child : g.transform().Children()) BurstUnder(child->gameObject());
}
}  // namespace

void ImpactBurst(GameObject* impact) {
  if (impact) BurstUnder(*impact);
}

}  // namespace jk::Effects
