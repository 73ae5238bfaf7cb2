/*
 * Builds ready-made tweens by wrapping an object's getter and setter in lambdas, passing them to
 * the generic templates and tying the result to the owning game object. The tween is already in
 * the runner's active list when New returns, so mode, rotation and target are filled in
 * afterwards, before its first step. The lambdas hold plain references, which makes the SetTarget
 * call at the end of each chain essential: it is what stops a tween whose object has been
 * destroyed. The kill and query functions forward to the runner.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace jk {

Tween& detail::TweenFactory::New(float seconds) {
  Tween& t = TweenRunner::Instance().CreateTween();
  // Negative durations become 0, which makes the tween land on its end value in its first step.
  t._durationTicks = Time::SecondsToTicks(std::max(0.0f, seconds));
  return t;
}

void detail::TweenFactory::Punch(Tween& t, float seconds, int vibrato, float elasticity) {
  t._mode = Tween::Mode::Punch;
  // The product is truncated, then raised to at least 2: vibrato 10 over 0.5 s gives 5 hops, while
  // over 0.1 s it gives 1 and becomes 2.
  t._segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
  t._elasticity = std::clamp(elasticity, 0.0f, 1.0f);
}

void detail::TweenFactory::Shake(Tween& t, float seconds, int vibrato, float randomness, bool fadeOut) {
  t._mode = Tween::Mode::Shake;
  t._segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
  // At 0 each hop exactly reverses the previous one; at 180 it can go in any direction.
  t._randomness = std::clamp(randomness, 0.0f, 180.0f);
  t._fadeOut = fadeOut;
  // Two draws fill the high and low halves of the seed. They are taken when the shake is made, so
  // even one killed before its first step moves the game's random stream on.
  t._seed = (static_cast<uint64_t>(Random::NextUInt()) << 32) | Random::NextUInt();
}

namespace Tweens {

Tween& Move(Transform& t, Vector3 to, float seconds) {
  // The getter runs when the tween starts, not here, so a move made with a delay begins from
  // wherever the object is by then.
  return To([&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, to, seconds).SetTarget(t.gameObject());
}
Tween& MoveLocal(Transform& t, Vector3 to, float seconds) {
  return To([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, to, seconds)
      .SetTarget(t.gameObject());
}
Tween& Scale(Transform& t, Vector3 to, float seconds) {
  return To([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, to, seconds).SetTarget(t.gameObject());
}
Tween& Scale(Transform& t, float to, float seconds) { return Scale(t, Vector3{to, to, to}, seconds); }

Tween& Rotate(Transform& t, float degrees, float seconds, RotateMode mode) {
  Tween& tw = To([&t] { return t.Rotation(); }, [&t](float v) { t.SetRotation(v); }, degrees, seconds);
  // Without this call the angle would be interpolated as a plain number and mode would be ignored.
  // It must precede the first step, which reads the start angle.
  detail::TweenFactory::Rotation(tw, mode);
  return tw.SetTarget(t.gameObject());
}
Tween& RotateLocal(Transform& t, float degrees, float seconds, RotateMode mode) {
  Tween& tw = To([&t] { return t.LocalRotation(); }, [&t](float v) { t.SetLocalRotation(v); }, degrees, seconds);
  detail::TweenFactory::Rotation(tw, mode);
  return tw.SetTarget(t.gameObject());
}

Tween& PunchPosition(Transform& t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  // Working on the local position lets the object keep following its parent during the punch.
  return Punch<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, punch, seconds,
                        vibrato, elasticity)
      .SetTarget(t.gameObject());
}
Tween& PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  // The punch is added to the scale, not multiplied: a scale of 1 with a punch of 0.2 first swings
  // to 1.2.
  return Punch<Vector3>([&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, punch, seconds,
                        vibrato, elasticity)
      .SetTarget(t.gameObject());
}
Tween& PunchRotation(Transform& t, float degrees, float seconds, int vibrato, float elasticity) {
  // No Rotation call as in RotateLocal: the degrees are an offset from the start angle, so there
  // is no shorter way round to choose.
  return Punch<float>([&t] { return t.LocalRotation(); }, [&t](float v) { t.SetLocalRotation(v); }, degrees, seconds,
                      vibrato, elasticity)
      .SetTarget(t.gameObject());
}

Tween& ShakePosition(Transform& t, float seconds, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, seconds, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween& ShakePosition(Transform& t, float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // Shake takes seconds before the strength, whereas Punch takes its vector before seconds.
  return Shake<Vector3>([&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, seconds,
                        strength, vibrato, randomness, fadeOut)
      .SetTarget(t.gameObject());
}

Tween& ToColor(SpriteRenderer& s, Color to, float seconds) {
  // This writes alpha as well as r, g and b, so running it alongside Fade on one sprite leaves
  // both setting alpha.
  return To([&s] { return s.GetColor(); }, [&s](Color c) { s.SetColor(c); }, to, seconds).SetTarget(s.gameObject());
}
Tween& Fade(SpriteRenderer& s, float alpha, float seconds) {
  // ToAlpha masks the write to the alpha component, so another tween can change the sprite's r, g
  // and b meanwhile.
  return ToAlpha([&s] { return s.GetColor(); }, [&s](Color c) { s.SetColor(c); }, alpha, seconds).SetTarget(s.gameObject());
}

Sequence& NewSequence() { return TweenRunner::Instance().CreateSequence(); }

int Kill(std::string_view id, bool complete) { return TweenRunner::Instance().Kill(id, complete); }
int KillTarget(ObjectId target, bool complete) { return TweenRunner::Instance().KillTarget(target, complete); }
int KillTarget(const GameObject& target, bool complete) { return KillTarget(target.Id(), complete); }
// Matching is by game object, so passing one component also kills tweens made through its
// siblings, such as a Move on the Transform when given the SpriteRenderer.
int KillTarget(const Component& target, bool complete) { return KillTarget(target.gameObject().Id(), complete); }
int KillAll(bool complete) { return TweenRunner::Instance().KillAll(complete); }
bool IsTweening(std::string_view id) { return TweenRunner::Instance().IsTweening(id); }

}  // namespace Tweens
}  // namespace jk
