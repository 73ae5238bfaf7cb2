#include "ui/animation/TweenAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace jk {

void TweenAnimator::Start() {
  if (_animateOnStart) StartAnimation();
}

void TweenAnimator::StartAnimation() {
  if (_animating) return;
  _animating = true;
  _routineStarted = true;
  _routine = StartRoutine(Animate());
}

void TweenAnimator::StopAnimation() {
  if (!_routineStarted) return;
  StopRoutine(_routine);
  _routine = {};
  _animating = false;
  DiscardSequence();
  ResetToSource();
}

Sequence& TweenAnimator::NewCycleSequence() {
  // The routine wakes before the tweens step, so a cycle that fills its whole time would
  // lose its last frame: it is finished first, and the new cycle starts from its end.
  _animationSequence.Complete();
  _animationSequence.Reset();
  Sequence& s = Tweens::NewSequence().SetUpdate(_animateOnPause).SetTarget(gameObject());
  _animationSequence = s;
  return s;
}

void TweenAnimator::DiscardSequence() {
  _animationSequence.Kill();
  _animationSequence.Reset();
}

Routine TweenAnimator::Animate() {
  // A zero wait would still cost a frame; the first cycle starts at once instead.
  if (UsesStartDelay() && _startDelay > 0) {
    if (_animateOnPause) co_await WaitRealSeconds{_startDelay};
    else co_await WaitSeconds{_startDelay};
  }
  BeforeFirstCycle();
  while (true) {
    BuildCycle(NewCycleSequence());
    float wait = CycleTime();
    if (_animateOnPause) co_await WaitRealSeconds{wait};
    else co_await WaitSeconds{wait};
    if (!_repeat) {
      StopAnimation();
      co_return;
    }
  }
}

}  // namespace jk
