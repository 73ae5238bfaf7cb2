#pragma once
// World points of the viewport's corners and edge middles, on the camera's z = 0 plane.
#include "platform/core/Math.h"

namespace jk {

class Camera;

struct CameraExtension {
  // The scene's main camera, looked up on first use.
  static Camera* main();
  static Vector3 ViewportTopLeftToWorldPoint(const Camera& camera);
  static Vector3 ViewportTopRightToWorldPoint(const Camera& camera);
  static Vector3 ViewportBottomRightToWorldPoint(const Camera& camera);
  static Vector3 ViewportBottomLeftToWorldPoint(const Camera& camera);
  static Vector3 ViewportMiddleTopToWorldPoint(const Camera& camera);
  static Vector3 ViewportMiddleRightToWorldPoint(const Camera& camera);
  static Vector3 ViewportMiddleBottomToWorldPoint(const Camera& camera);
  static Vector3 ViewportMiddleLeftToWorldPoint(const Camera& camera);
};

}  // namespace jk
