#pragma once
// Breathes a label's opacity down to the animation alpha and back, then a rest.
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Text;

class UITextAlphaAnimator : public ComponentOf<UITextAlphaAnimator, TweenAnimator> {
 public:
  float _animationAlpha = 0.5f;
  float SourceAlpha() const { return _sourceAlpha; }

 protected:
  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Text* _text = nullptr;
  float _sourceAlpha = 1;
};

}  // namespace jk
