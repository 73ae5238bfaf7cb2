#include "ui/animation/UITextColorAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UITextColorAnimator::CaptureSource() {
  _text = GetComponent<Text>();
  if (_text) _sourceColor = _text->GetColor();
}

void UITextColorAnimator::BuildCycle(Sequence& cycle) {
  if (!_text) return;
  cycle.Append(Tweens::ToColor(*_text, _animationColor, _duration).SetEase(_ease));
  cycle.Append(Tweens::ToColor(*_text, _sourceColor, _duration).SetEase(_ease));
}

void UITextColorAnimator::ResetToSource() {
  if (_text) _text->SetColor(_sourceColor);
}

}  // namespace jk
