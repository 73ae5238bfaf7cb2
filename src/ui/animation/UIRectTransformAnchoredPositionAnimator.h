#pragma once
// Walks an element along waypoints (other layout rectangles), waiting before each leg and
// optionally changing a picture as a leg starts; the tutorial's pointing finger, say.
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Image;
class RectTransform;
struct Sprite;

struct UIRectTransformAnchoredPositionAnimatorData {
  RectTransform* Position = nullptr;
  float DelayUntilStart = 0;
  float Duration = 1;
  Ease EaseType = Ease::Linear;
  bool ChangeImageOnStart = false;
  jk::Image* Image = nullptr;
  Sprite* SpriteOnStart = nullptr;
  Color ColorOnStart = Color::White();
};

class UIRectTransformAnchoredPositionAnimator
    : public ComponentOf<UIRectTransformAnchoredPositionAnimator, TweenAnimator> {
 public:
  std::vector<UIRectTransformAnchoredPositionAnimatorData> _uiRectTransformAnchoredPositionAnimatorDataArray;

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override;
  void ResetToSource() override;
  bool UsesStartDelay() const override { return false; }
  void OnCloned(const CloneMap& map) override;

 private:
  static void AnimationOnComplete(jk::Image* image, Sprite* sprite, Color color);
  RectTransform* _rectTransform = nullptr;
};

}  // namespace jk
