#pragma once
// Swaps an image's picture for the animation picture for one duration, then back, then a
// rest. The colour tweens only carry the timing: they hold the source colour.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Image;
struct Sprite;

class UIImageSpriteAnimator : public ComponentOf<UIImageSpriteAnimator, TweenAnimator> {
 public:
  Sprite* _animationSprite = nullptr;
  Sprite* SourceSprite() const { return _sourceSprite; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  void AnimationSprite();
  void ShowSourceSprite();
  Image* _image = nullptr;
  Color _sourceColor = Color::White();
  Sprite* _sourceSprite = nullptr;
};

}  // namespace jk
