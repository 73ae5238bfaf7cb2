/*
 * Fades the text to the animation alpha and back to the captured one; without a Text it does
 * nothing.
 */
#include "ui/animation/UITextAlphaAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UITextAlphaAnimator::CaptureSource() {
  _text = GetComponent<Text>();
  if (_text) _sourceAlpha = _text->GetColor().a;
}

void UITextAlphaAnimator::BuildCycle(Sequence& cycle) {
  if (!_text) return;
  cycle.Append(Tweens::Fade(*_text, _animationAlpha, _duration).SetEase(_ease));
  cycle.Append(Tweens::Fade(*_text, _sourceAlpha, _duration).SetEase(_ease));
}

void UITextAlphaAnimator::ResetToSource() {
  if (!_text) return;
  // Starting from the current colour puts back only the alpha.
  Color c = _text->GetColor();
  c.a = _sourceAlpha;
  _text->SetColor(c);
}

}  // namespace jk
