#pragma once
// Making tweens. Every function here starts a tween at once (it takes its first step in
// this frame's tween stage) and returns it for the fluent settings:
//
//   Tweens::Move(transform(), {1, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetUpdate(true)
//       .OnComplete([this] { _arrived = true; });
//   Sequence& s = Tweens::NewSequence().SetId("scale");
//   s.Append(Tweens::Scale(hint, 1.2f, 0.5f)).Append(Tweens::Scale(hint, 1.0f, 0.5f));
//
// The Tween& is only good for the statement; keep `TweenHandle h = t;` to look at it later.
// Defaults: ease OutQuad (Linear for a sequence), game time, no delay, no id.
//
// Tweens on a Transform or a SpriteRenderer are tied to its object: once the object is
// destroyed the tween stops without touching it (and without OnComplete), and
// KillTarget(object) finds it. Generic tweens take a getter and a setter (any callable;
// up to 48 bytes of capture stays inline) and are tied to nothing unless SetTarget is
// called, so a helper for a component this file doesn't know is three lines:
//
//   inline Tween& DOAnchorPos(RectTransform& r, Vector2 to, float seconds) {
//     return Tweens::To([&r] { return r.AnchoredPosition(); },
//                       [&r](Vector2 v) { r.SetAnchoredPosition(v); }, to, seconds).SetTarget(r);
//   }
//   inline Tween& DOFade(Image& i, float alpha, float seconds) {
//     return Tweens::ToAlpha([&i] { return i.GetColor(); }, [&i](Color c) { i.SetColor(c); },
//                            alpha, seconds).SetTarget(i);
//   }
//   (DOFillAmount: Tweens::To with a float getter and setter, the same way.)
//
// Always SetTarget with the component's object in such helpers: it is what keeps a
// tween from writing into a destroyed component.
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

namespace jk {

class Transform;
class SpriteRenderer;

namespace detail {
struct TweenFactory {
  static Tween& New(float seconds);
  template <class V> static constexpr int Dims() {
    if constexpr (std::is_same_v<V, float>) return 1;
    else if constexpr (std::is_same_v<V, Vector2>) return 2;
    else if constexpr (std::is_same_v<V, Vector3>) return 3;
    else return 4;
  }
  template <class V> static void Pack(const V& v, float* out) {
    if constexpr (std::is_same_v<V, float>) out[0] = v;
    else if constexpr (std::is_same_v<V, Vector2>) { out[0] = v.x; out[1] = v.y; }
    else if constexpr (std::is_same_v<V, Vector3>) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
    else { out[0] = v.r; out[1] = v.g; out[2] = v.b; out[3] = v.a; }
  }
  template <class V> static V Unpack(const float* in) {
    if constexpr (std::is_same_v<V, float>) return in[0];
    else if constexpr (std::is_same_v<V, Vector2>) return Vector2{in[0], in[1]};
    else if constexpr (std::is_same_v<V, Vector3>) return Vector3{in[0], in[1], in[2]};
    else return Color{in[0], in[1], in[2], in[3]};
  }
  // V is the type the tween works in; the accessors may use anything convertible to it.
  template <class V, class G, class S> static Tween& Value(G&& get, S&& set, const V& to, float seconds) {
    Tween& t = New(seconds);
    t._dims = static_cast<uint8_t>(Dims<V>());
    Pack<V>(to, t._to);
    if constexpr (!std::is_same_v<std::decay_t<G>, std::nullptr_t>)
      t._get = [g = std::forward<G>(get)](float* out) mutable { Pack<V>(static_cast<V>(g()), out); };
    t._set = [s = std::forward<S>(set)](const float* in) mutable { s(Unpack<V>(in)); };
    return t;
  }
  template <class V> static void From(Tween& t, const V& from) { Pack<V>(from, t._from); t._hasFrom = true; }
  static void Mask(Tween& t, uint8_t mask) { t._mask = mask; }
  static void Rotation(Tween& t, RotateMode mode) { t._rotation = true; t._rotateMode = mode; }
  static void Punch(Tween& t, float seconds, int vibrato, float elasticity);
  static void Shake(Tween& t, float seconds, int vibrato, float randomness, bool fadeOut);
};
}  // namespace detail

namespace Tweens {

// ---- on a Transform (tied to its object) ----
Tween& Move(Transform& t, Vector3 to, float seconds);       // world position
Tween& MoveLocal(Transform& t, Vector3 to, float seconds);
Tween& Scale(Transform& t, Vector3 to, float seconds);      // local scale
Tween& Scale(Transform& t, float to, float seconds);        // all three axes
Tween& Rotate(Transform& t, float degrees, float seconds, RotateMode mode = RotateMode::Shortest);  // world
Tween& RotateLocal(Transform& t, float degrees, float seconds, RotateMode mode = RotateMode::Shortest);
// Punch: N = max(2, int(vibrato × seconds)) hops, the first to start + punch, then swinging
// back and forth (the backward swings × elasticity) with the strength falling by |punch| / N
// each hop, ending exactly at the start. Segment i lasts in proportion to i + 1. The tween's
// ease shapes each hop.
Tween& PunchPosition(Transform& t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);  // local
Tween& PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween& PunchRotation(Transform& t, float degrees, float seconds, int vibrato = 10, float elasticity = 1);
// Shake in the x-y plane: the same N; the first direction random, each next one the previous
// − 180° ± randomness; with fadeOut the hops lengthen as in a punch and the magnitude falls by
// strength / N per hop, else hops are even and full strength. Ends exactly at the start.
// Directions come from a stream seeded from jk::Random when the shake is made.
Tween& ShakePosition(Transform& t, float seconds, float strength = 1, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);  // local
Tween& ShakePosition(Transform& t, float seconds, Vector3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);

// ---- on a SpriteRenderer (tied to its object) ----
Tween& ToColor(SpriteRenderer& s, Color to, float seconds);
Tween& Fade(SpriteRenderer& s, float alpha, float seconds);  // alpha only; r, g, b stay as others set them

// ---- generic: getter and setter ----
template <class G, class S> Tween& To(G get, S set, float to, float seconds) {
  return detail::TweenFactory::Value<float>(std::move(get), std::move(set), to, seconds);
}
template <class G, class S> Tween& To(G get, S set, Vector2 to, float seconds) {
  return detail::TweenFactory::Value<Vector2>(std::move(get), std::move(set), to, seconds);
}
template <class G, class S> Tween& To(G get, S set, Vector3 to, float seconds) {
  return detail::TweenFactory::Value<Vector3>(std::move(get), std::move(set), to, seconds);
}
template <class G, class S> Tween& To(G get, S set, Color to, float seconds) {
  return detail::TweenFactory::Value<Color>(std::move(get), std::move(set), to, seconds);
}
// The alpha of a colour property; the getter is read every step so r, g, b are left alone.
template <class G, class S> Tween& ToAlpha(G getColor, S setColor, float alpha, float seconds) {
  Tween& t = detail::TweenFactory::Value<Color>(std::move(getColor), std::move(setColor), Color{0, 0, 0, alpha}, seconds);
  detail::TweenFactory::Mask(t, 0x8);
  return t;
}
// Euler angles in degrees (x, y, z), each the short way or raw (see RotateMode).
template <class G, class S>
Tween& ToRotation(G getEuler, S setEuler, Vector3 to, float seconds, RotateMode mode = RotateMode::Shortest) {
  Tween& t = detail::TweenFactory::Value<Vector3>(std::move(getEuler), std::move(setEuler), to, seconds);
  detail::TweenFactory::Rotation(t, mode);
  return t;
}
template <class V, class G, class S>
Tween& Punch(G get, S set, V punch, float seconds, int vibrato = 10, float elasticity = 1) {
  Tween& t = detail::TweenFactory::Value<V>(std::move(get), std::move(set), punch, seconds);
  detail::TweenFactory::Punch(t, seconds, vibrato, elasticity);
  return t;
}
template <class V, class G, class S>
Tween& Shake(G get, S set, float seconds, V strength, int vibrato = 10, float randomness = 90, bool fadeOut = true) {
  Tween& t = detail::TweenFactory::Value<V>(std::move(get), std::move(set), strength, seconds);
  detail::TweenFactory::Shake(t, seconds, vibrato, randomness, fadeOut);
  return t;
}
// A float from a to b, handed to the setter: for anything that has no getter.
template <class S> Tween& Float(float from, float to, float seconds, S set) {
  Tween& t = detail::TweenFactory::Value<float>(nullptr, std::move(set), to, seconds);
  detail::TweenFactory::From<float>(t, from);
  return t;
}
// Calls f after a delay (game time unless realTime).
template <class F> Tween& DelayedCall(float seconds, F f, bool realTime = false) {
  return detail::TweenFactory::New(seconds).SetEase(Ease::Linear).SetUpdate(realTime).OnComplete(std::move(f));
}

Sequence& NewSequence();

// Kills root tweens and sequences (not steps inside a sequence) and returns how many;
// without complete they stop where they are and their OnComplete never runs.
int Kill(std::string_view id, bool complete = false);
int KillTarget(ObjectId target, bool complete = false);
int KillTarget(const GameObject& target, bool complete = false);
int KillTarget(const Component& target, bool complete = false);  // the tweens on its object
int KillAll(bool complete = false);
bool IsTweening(std::string_view id);

}  // namespace Tweens
}  // namespace jk
