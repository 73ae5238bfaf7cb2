/*
 * Captures the Image with its colour and picture, then swaps the picture as each of two equal
 * steps ends. Without an Image, nothing is built or reset.
 */
#include "ui/animation/UIImageSpriteAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiTweens.h"

namespace jk {

void UIImageSpriteAnimator::CaptureSource() {
  _image = GetComponent<Image>();
  if (!_image) return;
  _sourceColor = _image->GetColor();
  _sourceSprite = _image->GetSprite();
}

void UIImageSpriteAnimator::BuildCycle(Sequence& cycle) {
  if (!_image) return;
  // With a duration of 0.5, the animation picture shows from 0.5 to 1.
  cycle.Append(Tweens::ToColor(*_image, _sourceColor, _duration).SetEase(_ease).OnComplete([this] { AnimationSprite(); }));
  cycle.Append(Tweens::ToColor(*_image, _sourceColor, _duration).SetEase(_ease).OnComplete([this] { ShowSourceSprite(); }));
}

void UIImageSpriteAnimator::AnimationSprite() {
  if (_image) _image->SetSprite(_animationSprite);
}

void UIImageSpriteAnimator::ShowSourceSprite() {
  if (_image) _image->SetSprite(_sourceSprite);
}

void UIImageSpriteAnimator::ResetToSource() {
  if (!_image) return;
  // The source picture returns when this short tween completes, not during the call.
  Tweens::ToColor(*_image, _sourceColor, 0.01f).SetUpdate(_animateOnPause).OnComplete([this] { ShowSourceSprite(); });
}

}  // namespace jk
