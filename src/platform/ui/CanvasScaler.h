#pragma once
// Decides the canvas scale factor: canvas units to screen pixels.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode UiScaleMode() const { return _mode; }
  void SetUiScaleMode(ScaleMode m) { _mode = m; }
  // Constant pixel size: this factor (the ad canvas sets dpi / 160).
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float f) { _scaleFactor = f; }
  Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
  ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
  void SetScreenMatchMode(ScreenMatchMode m) { _matchMode = m; }
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = Mathf::Clamp01(m); }

  float ComputeScaleFactor(Vector2 screen) const;
  // The same, for any settings: with match m the width and height ratios blend in log
  // space, scale = 2^lerp(log2(W / refW), log2(H / refH), m).
  static float ScaleFactorFor(ScaleMode mode, Vector2 screen, Vector2 reference, ScreenMatchMode match,
                              float matchWidthOrHeight, float constantFactor);

 private:
  ScaleMode _mode = ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1;
  Vector2 _referenceResolution{800, 600};
  ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float _match = 0;
};

}  // namespace jk
