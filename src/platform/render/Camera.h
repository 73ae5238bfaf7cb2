#pragma once
// Orthographic 2D camera. Screen points follow the engine convention the game was
// written against: pixels of the game screen, origin bottom-left, y up.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class Camera : public ComponentOf<Camera> {
 public:
  static Camera* Main();

  float OrthographicSize() const { return _orthographicSize; }  // half the visible height
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color c) { _backgroundColor = c; }
  float Aspect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // For drawing: world point to renderer pixels (origin top-left).
  Vector2 WorldToRenderPoint(Vector2 world) const;
  float PixelsPerUnit() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _orthographicSize = 16;
  Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace jk
