#pragma once
// The short animations and sounds that play over the rules: hint pulses, the damage flash,
// the camera shake, the smoke colours and sound effects. The game files say what plays;
// this says how, so moving to the tween runner and the audio controller touches one file.
#include <functional>
#include <string_view>

#include "audio/AudioController.h"
#include "platform/core/Math.h"

namespace jk {

class Component;
class GameObject;
class SpriteRenderer;
class Transform;

using SoundEffectType = AudioController::SoundEffectType;

namespace Effects {

// Kills every pulse with this id, then scales target to peak and back to 1 in two halves.
void PulseScale(Component& owner, Transform& target, std::string_view id, float peak, float halfSeconds);
// The crash flash: alpha 0.75 / 0.2 three times, then 0.75 and out.
void DamageFlash(Component& owner, SpriteRenderer& overlay);
// Shakes the main camera; done runs when it has settled.
void ShakeCamera(Component& owner, float duration, float strength, int vibrato, float randomness,
                 std::function<void()> done);
// Each smoke particle starts between the two colours; without them, white to red over its life.
void SetSmokeColors(GameObject* smoke, Color a, Color b);
void SetSmokeFallback(GameObject* smoke);
// One burst from every particle system under the object, each its own burst count.
void ImpactBurst(GameObject* impact);
void PlaySoundEffect(SoundEffectType type);

}  // namespace Effects
}  // namespace jk
