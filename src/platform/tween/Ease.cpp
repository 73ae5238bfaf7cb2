/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps curves to
 * their text names and back. Evaluate keeps no state, so its result depends only on the curve and
 * u. Name and Parse share one table indexed by the enum's number, so the enum and the table must
 * keep the same order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace jk {

namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Four parabolas of equal steepness, each moved to its own low point, that meet at 1. At u = 1/d
// the first gives 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1, so the curve has no jump
// there.
float OutBounce(float u) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (u < 1 / d) return n * u * u;
  if (u < 2 / d) { u -= 1.5f / d; return n * u * u + 0.75f; }
  if (u < 2.5f / d) { u -= 2.25f / d; return n * u * u + 0.9375f; }
  u -= 2.625f / d;
  return n * u * u + 0.984375f;
}

constexpr std::array<std::string_view, 32> kNames = {
    "",          "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// Guards the length only: two swapped names would still compile, and data files would then play
// the wrong curve.
static_assert(kNames.size() == static_cast<size_t>(Ease::InOutBounce) + 1);

}  // namespace

float Eases::Evaluate(Ease ease, float u) {
  // The ends are pinned: some curves miss 1 by an ulp, and a screen that stops a pixel
  // short of its place is a visible bug.
  if (u <= 0) return 0;
  if (u >= 1) return 1;
  constexpr float s = kBackOvershoot;
  constexpr float s2 = kBackOvershoot * 1.525f;
  constexpr float c4 = 2 * kPiF / 3;    // period 0.3
  constexpr float c5 = 2 * kPiF / 4.5f; // period 0.45 for the two-sided one
  switch (ease) {
    case Ease::Linear: return u;
    case Ease::InSine: return 1 - std::cos(u * kPiF / 2);
    case Ease::OutSine: return std::sin(u * kPiF / 2);
    case Ease::InOutSine: return -(std::cos(kPiF * u) - 1) / 2;
    case Ease::InQuad: return u * u;
    case Ease::OutQuad: return u * (2 - u);
    // Two-sided power curves run the In half up to 0.5 and its mirror image after it: u = 0.25
    // gives 0.125 and u = 0.75 gives 0.875.
    case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2.0f) / 2;
    case Ease::InCubic: return u * u * u;
    case Ease::OutCubic: return 1 - std::pow(1 - u, 3.0f);
    case Ease::InOutCubic: return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.0f) / 2;
    case Ease::InQuart: return u * u * u * u;
    case Ease::OutQuart: return 1 - std::pow(1 - u, 4.0f);
    case Ease::InOutQuart: return u < 0.5f ? 8 * u * u * u * u : 1 - std::pow(-2 * u + 2, 4.0f) / 2;
    case Ease::InQuint: return u * u * u * u * u;
    case Ease::OutQuint: return 1 - std::pow(1 - u, 5.0f);
    case Ease::InOutQuint: return u < 0.5f ? 16 * u * u * u * u * u : 1 - std::pow(-2 * u + 2, 5.0f) / 2;
    // The formula gives about 0.001 at u = 0, so it relies on the pinned start above, as OutExpo
    // does on the pinned end.
    case Ease::InExpo: return std::pow(2.0f, 10 * u - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * u);
    case Ease::InOutExpo:
      return u < 0.5f ? std::pow(2.0f, 20 * u - 10) / 2 : (2 - std::pow(2.0f, -20 * u + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - u * u);
    case Ease::OutCirc: return std::sqrt(1 - (u - 1) * (u - 1));
    case Ease::InOutCirc:
      return u < 0.5f ? (1 - std::sqrt(1 - 4 * u * u)) / 2
                      : (std::sqrt(1 - (-2 * u + 2) * (-2 * u + 2)) + 1) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * u - 10) * std::sin((10 * u - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * u) * std::sin((10 * u - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return u < 0.5f ? -(std::pow(2.0f, 20 * u - 10) * std::sin((20 * u - 11.125f) * c5)) / 2
                      : std::pow(2.0f, -20 * u + 10) * std::sin((20 * u - 11.125f) * c5) / 2 + 1;
    case Ease::InBack: return (s + 1) * u * u * u - s * u * u;
    // InBack turned round, 1 - InBack(1 - u): it runs past the end and comes back, with about
    // 1.088 at u = 0.5.
    case Ease::OutBack: { float v = u - 1; return v * v * ((s + 1) * v + s) + 1; }
    case Ease::InOutBack: {
      float v = 2 * u;
      if (u < 0.5f) return v * v * ((s2 + 1) * v - s2) / 2;
      v -= 2;
      return (v * v * ((s2 + 1) * v + s2) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - u);
    case Ease::OutBounce: return OutBounce(u);
    case Ease::InOutBounce: return u < 0.5f ? (1 - OutBounce(1 - 2 * u)) / 2 : (1 + OutBounce(2 * u - 1)) / 2;
  }
  return u;  // a value outside the enum (bad data) plays linear rather than freezing
}

std::string_view Eases::Name(Ease ease) {
  auto i = static_cast<size_t>(ease);
  // The cast turns a negative value into a huge index, so one comparison rejects both sides.
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> Eases::Parse(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Slot 0 is the empty placeholder and must not match; the index found is itself the enum value,
  // 27 for "OutBack".
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace jk
