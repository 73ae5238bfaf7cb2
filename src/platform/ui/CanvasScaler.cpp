#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace jk {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  return ScaleFactorFor(_mode, screen, _referenceResolution, _matchMode, _match, _scaleFactor);
}

float CanvasScaler::ScaleFactorFor(ScaleMode mode, Vector2 screen, Vector2 reference, ScreenMatchMode match,
                                   float m, float constantFactor) {
  float f = constantFactor;
  if (mode == ScaleMode::ScaleWithScreenSize) {
    // A zero reference or screen would poison every rectangle with inf or NaN.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float rw = screen.x / reference.x, rh = screen.y / reference.y;
    switch (match) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float lw = std::log2(rw), lh = std::log2(rh);
        f = std::exp2(lw + (lh - lw) * Mathf::Clamp01(m));
        break;
      }
      case ScreenMatchMode::Expand: f = std::min(rw, rh); break;
      case ScreenMatchMode::Shrink: f = std::max(rw, rh); break;
    }
  }
  // Canvas sizes divide by the factor; a zero or broken setting falls back to 1.
  if (!std::isfinite(f) || f <= 1e-4f) f = 1;
  return f;
}

}  // namespace jk
