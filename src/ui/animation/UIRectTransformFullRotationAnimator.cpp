/*
 * Tweens the angles in _euler from their wrapped value to a full turn on one axis.
 * BeforeFirstCycle must set _target before BuildCycle reads it, and ApplyEuler turns each tweened
 * value into a z rotation and a scale based on the captured one.
 */
#include "ui/animation/UIRectTransformFullRotationAnimator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

namespace {

// Angles read back in (−180, 180], as the engine's Euler angles are: a finished turn at
// −360 reads as 0, so the next turn starts again from rest instead of standing still.
float Wrap(float degrees) {
  // fmod keeps the sign, so −270 stays −270 here and becomes 90 below, while −180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

}  // namespace

void UIRectTransformFullRotationAnimator::CaptureSource() {
  _sourceRotation = {0, 0, transform().Rotation()};
  _sourceScale = transform().LocalScale();
  _euler = _sourceRotation;
}

void UIRectTransformFullRotationAnimator::BeforeFirstCycle() {
  float turn = _rotateDirectionType == RotateDirectionType::Forwards ? -360.0f : 360.0f;
  _target = {0, 0, 0};
  if (_rotateAxisType == RotateAxisType::X) _target.x = turn;
  else if (_rotateAxisType == RotateAxisType::Y) _target.y = turn;
  else _target.z = turn;
}

void UIRectTransformFullRotationAnimator::BuildCycle(Sequence& cycle) {
  cycle.Append(Tweens::ToRotation([this] { return Vector3{Wrap(_euler.x), Wrap(_euler.y), Wrap(_euler.z)}; },
                                  [this](Vector3 e) { ApplyEuler(e); }, _target, _duration, RotateMode::Raw)
                   .SetEase(_ease)
                   .SetTarget(gameObject()));
}

void UIRectTransformFullRotationAnimator::ApplyEuler(Vector3 euler) {
  _euler = euler;
  Transform& t = transform();
  t.SetRotation(euler.z);
  float rad = 3.14159265358979f / 180.0f;
  // A turn about y narrows x, and one about x narrows y: 60 degrees gives half the size, 90 gives
  // zero and 180 the full size mirrored. Working from the captured scale keeps the factors from
  // piling up frame after frame.
  t.SetLocalScale({_sourceScale.x * std::cos(euler.y * rad), _sourceScale.y * std::cos(euler.x * rad), _sourceScale.z});
}

void UIRectTransformFullRotationAnimator::ResetToSource() { ApplyEuler(_sourceRotation); }

}  // namespace jk
