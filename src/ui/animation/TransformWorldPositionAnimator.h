#pragma once
// Walks a scene object along waypoint transforms, waiting before each leg. Each leg heads
// for the waypoint's position relative to its own parent, taken as a world position, the
// way the scenes were laid out for it.
#include <vector>

#include "platform/tween/Ease.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Transform;

struct TransformWorldPositionAnimatorData {
  Transform* Position = nullptr;
  float DelayUntilStart = 0;
  float Duration = 1;
  Ease EaseType = Ease::Linear;
};

class TransformWorldPositionAnimator : public ComponentOf<TransformWorldPositionAnimator, TweenAnimator> {
 public:
  std::vector<TransformWorldPositionAnimatorData> _transformWorldPositionAnimatorDataArray;

 protected:
  void CaptureSource() override {}
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override;
  void ResetToSource() override;
  bool UsesStartDelay() const override { return false; }
  void OnCloned(const CloneMap& map) override;
};

}  // namespace jk
