#include "ui/animation/UIImageColorAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UIImageColorAnimator::CaptureSource() {
  _image = GetComponent<Image>();
  if (_image) _sourceColor = _image->GetColor();
}

void UIImageColorAnimator::BuildCycle(Sequence& cycle) {
  if (!_image) return;
  cycle.Append(Tweens::ToColor(*_image, _animationColor, _duration).SetEase(_ease));
  cycle.Append(Tweens::ToColor(*_image, _sourceColor, _duration).SetEase(_ease));
}

void UIImageColorAnimator::ResetToSource() {
  if (_image) _image->SetColor(_sourceColor);
}

}  // namespace jk
