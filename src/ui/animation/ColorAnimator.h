#pragma once
// Tints a graphic to the animation colour and back, then a rest; the members only say
// which graphic of their object they tint.
#include "platform/core/Math.h"
#include "ui/animation/TweenAnimator.h"

namespace jk {

class Graphic;

class ColorAnimator : public TweenAnimator {
 public:
  Color _animationColor{1, 0, 0, 1};  // plain red
  Color SourceColor() const { return _sourceColor; }

 protected:
  virtual Graphic* FindGraphic() const = 0;

  void CaptureSource() override;
  void BuildCycle(Sequence& cycle) override;
  float CycleTime() const override { return 2 * _duration + _nextAnimationDelay; }
  void ResetToSource() override;

 private:
  Graphic* _graphic = nullptr;
  Color _sourceColor = Color::White();
};

}  // namespace jk
