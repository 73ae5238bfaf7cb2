/*
 * Lays one leg per waypoint into the cycle, in list order: a wait, an optional picture change,
 * then a move. The element's own rectangle is captured first; without it nothing is built or
 * reset. CycleTime adds up the same waits and moves, so it must change together with BuildCycle.
 */
#include "ui/animation/UIRectTransformAnchoredPositionAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UIRectTransformAnchoredPositionAnimator::CaptureSource() { _rectTransform = GetComponent<RectTransform>(); }

void UIRectTransformAnchoredPositionAnimator::OnCloned(const CloneMap& map) {
  // References go through the map so that a cloned element can follow waypoints and images cloned
  // with it.
  for (auto& w : _uiRectTransformAnchoredPositionAnimatorDataArray) {
    w.Position = map.Remap(w.Position);
    w.Image = map.Remap(w.Image);
  }
}

void UIRectTransformAnchoredPositionAnimator::BuildCycle(Sequence& cycle) {
  if (!_rectTransform) return;
  // Waypoints are read as the path is laid, so a moved waypoint is followed from the next path.
  for (const auto& w : _uiRectTransformAnchoredPositionAnimatorDataArray) {
    cycle.AppendInterval(w.DelayUntilStart);
    if (w.ChangeImageOnStart) {
      jk::Image* image = w.Image;
      Sprite* sprite = w.SpriteOnStart;
      Color color = w.ColorOnStart;
      // The values are captured by copy, so the callback does not depend on the waypoint array
      // staying put.
      cycle.AppendCallback([image, sprite, color] { AnimationOnComplete(image, sprite, color); });
    }
    // A leg with no Position aims at where the element stands while the cycle is built, not at
    // where the previous leg ends.
    Vector2 point = w.Position ? w.Position->AnchoredPosition() : _rectTransform->AnchoredPosition();
    cycle.Append(Tweens::AnchorPos(*_rectTransform, point, w.Duration).SetEase(w.EaseType));
  }
}

float UIRectTransformAnchoredPositionAnimator::CycleTime() const {
  float total = 0;
  for (const auto& w : _uiRectTransformAnchoredPositionAnimatorDataArray) total += w.DelayUntilStart + w.Duration;
  return total;
}

void UIRectTransformAnchoredPositionAnimator::ResetToSource() {
  // With no waypoint there is nowhere to return to: the element stays where it is.
  if (!_rectTransform || _uiRectTransformAnchoredPositionAnimatorDataArray.empty()) return;
  const auto& first = _uiRectTransformAnchoredPositionAnimatorDataArray.front();
  // The element jumps to the first waypoint, not to where it stood at capture.
  if (first.Position) _rectTransform->SetAnchoredPosition(first.Position->AnchoredPosition());
}

void UIRectTransformAnchoredPositionAnimator::AnimationOnComplete(jk::Image* image, Sprite* sprite, Color color) {
  if (!image) return;
  image->SetSprite(sprite);
  image->SetColor(color);
}

}  // namespace jk
