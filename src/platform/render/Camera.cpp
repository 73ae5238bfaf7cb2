/*
 * Converts points between world units, viewport fractions (0 to 1 across the view) and screen
 * pixels, for an orthographic view centred on the camera's position. The viewport form is the hub:
 * both world/screen conversions chain through it, and WorldToRenderPoint goes one step further by
 * flipping y. Enabled cameras share one list, and its front entry is the main camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"

namespace jk {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

Camera* Camera::Main() { return Cameras().empty() ? nullptr : Cameras().front(); }

// The longest-enabled camera stays main; disabling it promotes the next, and enabling it again
// puts it at the back.
void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() {
  auto& c = Cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight())); }
// The view is twice the orthographic size high: size 16 on 640 pixels gives 640 / 32 = 20.
float Camera::PixelsPerUnit() const { return static_cast<float>(PixelHeight()) / (2.0f * _orthographicSize); }

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Vector3 c = const_cast<Camera*>(this)->transform().Position();
  float halfH = _orthographicSize, halfW = _orthographicSize * Aspect();
  // With the camera at y 0 and size 16, world y 8 gives (8 + 16) / 32 = 0.75.
  return {(w.x - c.x + halfW) / (2 * halfW), (w.y - c.y + halfH) / (2 * halfH), w.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c = const_cast<Camera*>(this)->transform().Position();
  float halfH = _orthographicSize, halfW = _orthographicSize * Aspect();
  return {c.x - halfW + v.x * 2 * halfW, c.y - halfH + v.y * 2 * halfH, c.z + v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Vector2 Camera::WorldToRenderPoint(Vector2 world) const {
  Vector3 s = WorldToScreenPoint(world);
  return {s.x, static_cast<float>(PixelHeight()) - s.y};
}

}  // namespace jk
