#pragma once
// Ease curves by name. Data files name them as text ("OutBack"), code uses the enum.
#include <cstdint>
#include <optional>
#include <string_view>

namespace jk {

// 0 is left unused so that a zeroed record never silently means Linear.
enum class Ease : int32_t {
  Linear = 1,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

namespace Eases {
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr Ease kFirst = Ease::Linear;
inline constexpr Ease kLast = Ease::InOutBounce;

// Eased progress for u in [0, 1]; exactly 0 at 0 and exactly 1 at 1, so a finished
// tween lands on its end value whatever the curve. Back and Elastic leave [0, 1] between.
float Evaluate(Ease ease, float u);
std::string_view Name(Ease ease);  // "" for a value outside the enum
// Exact, case-sensitive names as in the data files; nullopt for anything else.
std::optional<Ease> Parse(std::string_view name);
}  // namespace Eases

}  // namespace jk
