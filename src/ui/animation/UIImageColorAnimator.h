#pragma once
// Tints an image to the animation colour and back, then a rest.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Image;

class UIImageColorAnimator : public ComponentOf<UIImageColorAnimator, TweenAnimator> {
 public:
  Color _animationColor{1, 0, 0, 1};  // plain red
  Color SourceColor() const { return _sourceColor; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Image* _image = nullptr;
  Color _sourceColor = Color::White();
};

}  // namespace jk
