/*
 * Lays a whole route into one sequence, each entry adding its wait and then its move. CycleTime
 * sums the same figures, so the base class waits out the full route before the next cycle.
 */
#include "ui/animation/TransformWorldPositionAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void TransformWorldPositionAnimator::OnCloned(const CloneMap& map) {
  for (auto& w : _transformWorldPositionAnimatorDataArray)
    w.Position = map.Remap(w.Position);
}

void TransformWorldPositionAnimator::BuildCycle(Sequence& cycle) {
  for (const auto& w : _transformWorldPositionAnimatorDataArray) {
    cycle.AppendInterval(w.DelayUntilStart);
    // An entry without a waypoint aims at where the object stands as the cycle is built, before
    // the earlier legs have run.
    Vector3 point = w.Position ? w.Position->LocalPosition() : transform().Position();
    cycle.Append(Tweens::Move(transform(), point, w.Duration).SetEase(w.EaseType));
  }
}

float TransformWorldPositionAnimator::CycleTime() const {
  float total = 0;
  for (const auto& w : _transformWorldPositionAnimatorDataArray) total += w.DelayUntilStart + w.Duration;
  return total;
}

void TransformWorldPositionAnimator::ResetToSource() {
  if (_transformWorldPositionAnimatorDataArray.empty()) return;
  const auto& first = _transformWorldPositionAnimatorDataArray.front();
  if (first.Position) transform().SetPosition(first.Position->LocalPosition());
}

}  // namespace jk
