#pragma once
// Tweens and sequences. Both live in the runner's pools and are recycled when they end,
// so a Tween& is only good for the statement that made it: keep a TweenHandle (or a
// SequenceHandle) for anything longer. A handle carries its slot's generation, so one
// kept past its tween's end resolves to null instead of reaching a recycled tween.
//
// Lifetime of a tween: made (waiting) → started on the runner's next step, where it
// reads its start value → playing → completed (end value applied, OnComplete) → recycled.
// A tween made during a frame takes its first step, at zero time, in that frame's tween
// stage; so a zero-duration tween lands on its end value before the frame is drawn, even
// at time scale 0.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFn.h"

namespace jk {

class Component;
class GameObject;
class Sequence;
class Tween;
class TweenRunner;
namespace detail { struct TweenFactory; }

using TweenCallback = SmallFn<void()>;

// Ids are matched by a 64-bit hash of the text; "" means no id.
uint64_t TweenIdHash(std::string_view id);

// Shortest: each angle turns the short way (350° to 10° passes 0°).
// Raw: angles are interpolated as given, so −360 makes a full turn; the start angle is
// read in [0, 360), as Euler angles are reported, so a repeated full turn turns every time.
enum class RotateMode : uint8_t { Shortest, Raw };

Tween* ResolveTween(uint32_t slot, uint32_t generation);
Sequence* ResolveSequence(uint32_t slot, uint32_t generation);

template <class T>
class TweenHandleOf {
 public:
  TweenHandleOf() = default;
  TweenHandleOf(T& t) : _slot(t._slot), _generation(t._generation) {}  // NOLINT: a handle is taken where a T& is at hand
  T* Get() const {
    if constexpr (std::is_same_v<T, Tween>) return ResolveTween(_slot, _generation);
    else return ResolveSequence(_slot, _generation);
  }
  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const;
  // No-ops on a stale handle, so "kill the previous one" needs no check first.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  void Reset() { *this = TweenHandleOf{}; }
  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandleOf&) const = default;

 private:
  uint32_t _slot = 0;  // 0 is never a slot, so a default handle is null
  uint32_t _generation = 0;
};
using TweenHandle = TweenHandleOf<Tween>;
using SequenceHandle = TweenHandleOf<Sequence>;

// What tweens and sequences share.
class TweenCore {
 public:
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  bool IsActive() const { return _state == State::Alive; }
  // Active, not paused and not finished; a tween still in its delay is playing.
  bool IsPlaying() const { return IsActive() && !_paused && !_completed; }
  bool IsComplete() const { return _completed; }
  bool IsNested() const { return _parent != nullptr; }
  bool IsRealTime() const { return _realTime; }
  Ease GetEase() const { return _ease; }
  float Duration() const { return static_cast<float>(_durationTicks * 1e-6); }  // without the delay
  float Delay() const { return static_cast<float>(_delayTicks * 1e-6); }
  float Elapsed() const { return static_cast<float>(_elapsedTicks * 1e-6); }    // delay included

  // Stops it where it is; with complete, first jumps to the end (start, end value, every
  // callback still due, OnComplete). A tween inside a sequence goes with its sequence.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { _paused = true; }
  void Play() { _paused = false; }

 protected:
  enum class Kind : uint8_t { Tween, Sequence };
  enum class State : uint8_t { Free, Alive, Dead };

  TweenCore(Kind kind, Ease defaultEase) : _kind(kind), _ease(defaultEase), _defaultEase(defaultEase) {}
  // Places the node at a time measured from where it starts (its delay included).
  virtual void Goto(double localTicks) = 0;
  virtual void Recycle() = 0;
  void ResetCore();
  bool TargetAlive() const;
  // Runs a callback; false when the callback killed this node.
  bool Fire(const TweenCallback& callback);
  // The target is gone or the node was killed: a root is recycled, a nested one goes inert.
  void Stop();
  int64_t Span() const { return _delayTicks + _durationTicks; }
  void SetTargetObject(const GameObject& object);
  void SetTargetComponent(const Component& component);
  void SetDelayTicks(float seconds);

  Kind _kind;
  State _state = State::Free;
  Ease _ease;
  Ease _defaultEase;
  bool _realTime = false;
  bool _paused = false;
  bool _started = false;
  bool _completed = false;
  uint32_t _slot = 0;
  uint32_t _generation = 1;
  uint64_t _id = 0;
  ObjectId _target;  // null: no target, the caller keeps what the accessors touch alive
  TweenCore* _parent = nullptr;
  int64_t _delayTicks = 0;
  int64_t _durationTicks = 0;
  int64_t _elapsedTicks = 0;
  uint64_t _bornFrame = 0;
  TweenCallback _onStart, _onUpdate, _onComplete;

  friend class TweenRunner;
  friend class Sequence;
  template <class> friend class TweenHandleOf;
  friend Tween* ResolveTween(uint32_t, uint32_t);
  friend Sequence* ResolveSequence(uint32_t, uint32_t);
};

// The fluent settings, returning the concrete type so chains keep their type.
template <class Self>
class TweenSettings : public TweenCore {
 public:
  Self& SetEase(Ease ease) { _ease = ease; return self(); }
  Self& SetId(std::string_view id) { _id = TweenIdHash(id); return self(); }
  Self& SetTarget(ObjectId target) { _target = target; return self(); }
  Self& SetTarget(const GameObject& object) { SetTargetObject(object); return self(); }
  Self& SetTarget(const Component& component) { SetTargetComponent(component); return self(); }
  // true: real time, independent of the time scale (runs while the game is paused).
  Self& SetUpdate(bool independentOfTimeScale) { _realTime = independentOfTimeScale; return self(); }
  // Before the tween is appended to a sequence: there the delay is part of its slot.
  Self& SetDelay(float seconds) { SetDelayTicks(seconds); return self(); }
  template <class F> Self& OnStart(F&& f) { _onStart = TweenCallback(std::forward<F>(f)); return self(); }
  template <class F> Self& OnUpdate(F&& f) { _onUpdate = TweenCallback(std::forward<F>(f)); return self(); }
  template <class F> Self& OnComplete(F&& f) { _onComplete = TweenCallback(std::forward<F>(f)); return self(); }
  TweenHandleOf<Self> Handle() { return TweenHandleOf<Self>(self()); }

 protected:
  using TweenCore::TweenCore;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// One value animated from its current state: through accessors, or one of the kinds
// the factory functions in Tweens.h make (move, scale, rotate, punch, shake, colour…).
class Tween final : public TweenSettings<Tween> {
 public:
  // The end value is an offset from the value read at start.
  Tween& SetRelative(bool relative = true) { _relative = relative; return *this; }

 private:
  friend class TweenRunner;
  friend struct detail::TweenFactory;
  enum class Mode : uint8_t { Value, Punch, Shake };
  static constexpr uint8_t kAllComponents = 0xF;

  Tween() : TweenSettings(Kind::Tween, Ease::OutQuad) {}
  void Goto(double localTicks) override;
  void Recycle() override;
  void Startup();
  void Apply(double ticks);
  void Offset(double u, float* out);            // punch and shake: displacement at progress u
  void PunchTarget(int i, float* out) const;
  void ShakeTarget(int i, float* out);
  float NextShakeRandom(float lo, float hi);

  Mode _mode = Mode::Value;
  uint8_t _dims = 0;
  uint8_t _mask = kAllComponents;  // components written; the others are kept as read (alpha of a colour)
  bool _relative = false;
  bool _hasFrom = false;
  bool _rotation = false;
  RotateMode _rotateMode = RotateMode::Shortest;
  float _from[4] = {};
  float _to[4] = {};  // punch: the punch vector; shake: the strength per axis
  SmallFn<void(float*)> _get;
  SmallFn<void(const float*)> _set;
  int32_t _segments = 0;
  float _elasticity = 1;
  float _randomness = 90;
  bool _fadeOut = true;
  // Shake directions are drawn lazily from a private stream seeded from jk::Random, so a
  // shake replays from the game's seed without storing its segments.
  uint64_t _seed = 0;
  uint64_t _rng = 0;
  int32_t _shakeIndex = -1;
  float _shakeAngle = 0;
  float _shakePrevAngle = 0;
};

// Steps laid out on a time line. Append puts a step at the current end; Join at the start
// of the step added last (a tween or an interval; callbacks don't move it); Insert at a
// time, stretching the sequence if it lies beyond the end. Steps can only be added in the
// frame the sequence is made (before its first step), and a sequence nested in another is
// finished before it is nested. The sequence's own ease (Linear unless set) shapes its whole
// time line; its steps keep their own eases on top. The sequence's clock (SetUpdate) drives
// every step in it. When a frame passes several steps, each still runs its start, end
// and callbacks, in time-line order.
class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence& Append(TweenCore& step);
  Sequence& Join(TweenCore& step);
  Sequence& Insert(float atSeconds, TweenCore& step);
  Sequence& AppendInterval(float seconds);
  template <class F> Sequence& AppendCallback(F&& f) { return AddCallback(_durationTicks, TweenCallback(std::forward<F>(f))); }
  template <class F> Sequence& InsertCallback(float atSeconds, F&& f) {
    return AddCallback(SecondsToTicks(atSeconds), TweenCallback(std::forward<F>(f)));
  }
  size_t StepCount() const { return _steps.size(); }

 private:
  friend class TweenRunner;
  struct Step {
    int64_t at = 0;
    TweenCore* node = nullptr;  // null: a callback
    TweenCallback callback;
    bool done = false;
  };
  // Room for the crash flash, the longest sequence of a round: the pool hands out
  // whichever slot was freed last, and one that held a short sequence must not grow.
  static constexpr size_t kReservedSteps = 8;
  Sequence() : TweenSettings(Kind::Sequence, Ease::Linear) { _steps.reserve(kReservedSteps); }
  static int64_t SecondsToTicks(float seconds);
  bool CanAdd(const TweenCore* step);
  Sequence& Place(int64_t at, TweenCore& step);
  Sequence& AddCallback(int64_t at, TweenCallback callback);
  void Goto(double localTicks) override;
  void Recycle() override;

  std::vector<Step> _steps;  // kept sorted by time once started; capacity survives recycling
  int64_t _lastStart = 0;
};

template <class T> bool TweenHandleOf<T>::IsPlaying() const {
  T* t = Get();
  return t && t->IsPlaying();
}
template <class T> void TweenHandleOf<T>::Kill(bool complete) const {
  if (T* t = Get()) t->Kill(complete);
}

}  // namespace jk
