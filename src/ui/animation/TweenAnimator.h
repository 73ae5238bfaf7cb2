#pragma once
// What every looping attention animator shares: a start wait, then cycles of one tween
// sequence each, on game time or (for screens that pause the game) on real time, and a
// stop that puts the element back at the value it had when it was made.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace jk {

class Sequence;

class TweenAnimator : public Component {
 public:
  void StartAnimation();
  void StopAnimation();
  bool Animating() const { return _animating; }

  Ease _ease = Ease::OutSine;
  float _startDelay = 0;
  float _duration = 0.4f;
  float _nextAnimationDelay = 1;
  bool _repeat = true;
  bool _animateOnStart = false;
  bool _animateOnPause = false;

 protected:
  void Awake() override { CaptureSource(); }
  void Start() override;

  // The member's own parts: what the rest value is, one cycle, how long a cycle lasts,
  // and how the element goes back to rest.
  virtual void CaptureSource() = 0;
  virtual void BuildCycle(Sequence& cycle) = 0;
  virtual float CycleTime() const = 0;
  virtual void ResetToSource() = 0;
  // Once per start, after the start wait (the full turn works out its target here).
  virtual void BeforeFirstCycle() {}
  // The waypoint members lay a path at once, without a start wait.
  virtual bool UsesStartDelay() const { return true; }

  Sequence& NewCycleSequence();
  void DiscardSequence();

 private:
  Routine Animate();
  RoutineHandle _routine;
  bool _routineStarted = false;
  bool _animating = false;
  SequenceHandle _animationSequence;
};

}  // namespace jk
