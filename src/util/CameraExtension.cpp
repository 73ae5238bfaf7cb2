/*
 * Converts the corners and edge midpoints of a camera's viewport to world points through one
 * shared helper, and looks up the main camera on each call.
 */
#include "util/CameraExtension.h"

#include "platform/render/Camera.h"

namespace jk {

namespace {
Vector3 At(const Camera& camera, float x, float y) { return camera.ViewportToWorldPoint({x, y, 0}); }
}  // namespace

Camera* CameraExtension::main() {
  // Cameras come and go with scenes, so "first use" is per lookup rather than cached forever.
  return Camera::Main();
}
Vector3 CameraExtension::ViewportTopLeftToWorldPoint(const Camera& c) { return At(c, 0, 1); }
Vector3 CameraExtension::ViewportTopRightToWorldPoint(const Camera& c) { return At(c, 1, 1); }
Vector3 CameraExtension::ViewportBottomRightToWorldPoint(const Camera& c) { return At(c, 1, 0); }
Vector3 CameraExtension::ViewportBottomLeftToWorldPoint(const Camera& c) { return At(c, 0, 0); }
Vector3 CameraExtension::ViewportMiddleTopToWorldPoint(const Camera& c) { return At(c, 0.5f, 1); }
Vector3 CameraExtension::ViewportMiddleRightToWorldPoint(const Camera& c) { return At(c, 1, 0.5f); }
Vector3 CameraExtension::ViewportMiddleBottomToWorldPoint(const Camera& c) { return At(c, 0.5f, 0); }
Vector3 CameraExtension::ViewportMiddleLeftToWorldPoint(const Camera& c) { return At(c, 0, 0.5f); }

}  // namespace jk
