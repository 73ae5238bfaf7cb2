/*
 * Tints one graphic and brings it back: the colour captured first ends each cycle and is set again
 * on a stop. Without a graphic the cycle stays empty and nothing is tinted.
 */
#include "ui/animation/ColorAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void ColorAnimator::CaptureSource() {
  _graphic = FindGraphic();
  if (_graphic) _sourceColor = _graphic->GetColor();
}

void ColorAnimator::BuildCycle(Sequence& cycle) {
  if (!_graphic) return;
  cycle.Append(Tweens::ToColor(*_graphic, _animationColor, _duration).SetEase(_ease));
  cycle.Append(Tweens::ToColor(*_graphic, _sourceColor, _duration).SetEase(_ease));
}

void ColorAnimator::ResetToSource() {
  if (_graphic) _graphic->SetColor(_sourceColor);
}

}  // namespace jk
