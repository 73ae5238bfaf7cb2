#include "ads/FitInsideParent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace jk {

float FitInsideParent::FittingScale() const {
  const RectTransform* own = GetComponent<RectTransform>();
  const RectTransform* parent = own ? own->ParentRectTransform() : nullptr;
  if (!parent) return 1;
  Vector2 size = own->Size();
  Vector2 room = parent->Size();
  room.x -= 2 * _margin;
  room.y -= 2 * _margin;
  // Before the parent is laid out it has no size; a zero scale would hide the form.
  if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return 1;
  return std::min({1.0f, room.x / size.x, room.y / size.y});
}

void FitInsideParent::Fit() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  float s = FittingScale();
  Vector3 current = own->LocalScale();
  if (current.x != s || current.y != s) own->SetLocalScale({s, s, current.z});
}

}  // namespace jk
