#pragma once
// Layout rectangle helpers: move the pivot without moving the rectangle, and the sixteen
// anchor presets (each sets the two anchors and nothing else).
#include "platform/core/Math.h"

namespace jk {

class RectTransform;

struct RectTransformExtension {
  static void SetPivot(RectTransform& rectTransform, Vector2 pivot);
  static void SetTopLeftAnchor(RectTransform& r);
  static void SetTopCenterAnchor(RectTransform& r);
  static void SetTopRightAnchor(RectTransform& r);
  static void SetTopStretchAnchor(RectTransform& r);
  static void SetMiddleLeftAnchor(RectTransform& r);
  static void SetMiddleCenterAnchor(RectTransform& r);
  static void SetMiddleRightAnchor(RectTransform& r);
  static void SetMiddleStretchAnchor(RectTransform& r);
  static void SetBottomLeftAnchor(RectTransform& r);
  static void SetBottomCenterAnchor(RectTransform& r);
  static void SetBottomRightAnchor(RectTransform& r);
  static void SetBottomStretchAnchor(RectTransform& r);
  static void SetStretchLeftAnchor(RectTransform& r);
  static void SetStretchCenterAnchor(RectTransform& r);
  static void SetStretchRightAnchor(RectTransform& r);
  static void SetStretchStretchAnchor(RectTransform& r);
};

}  // namespace jk
