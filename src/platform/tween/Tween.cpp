/*
 * Moves values over time, in whole ticks, singly or as timed steps of a sequence. Goto drives both
 * kinds: it waits out the delay, starts once, applies the position, fires callbacks and finishes.
 * A sequence calls Goto on its steps with time counted from each step's start, while a tween
 * without a parent is handed to TweenRunner when it ends. Objects are recycled, so after a user
 * callback the generation must be compared before members are touched again.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenRunner.h"

namespace jk {

// 0 stands for "no id", so a text that happens to hash to 0 is moved to 1.
uint64_t TweenIdHash(std::string_view id) {
  if (id.empty()) return 0;
  uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (unsigned char c : id) { h ^= c; h *= 0x100000001b3ULL; }
  return h ? h : 1;
}

// ---- TweenCore ----

void TweenCore::ResetCore() {
  _ease = _defaultEase;
  _realTime = _paused = _started = _completed = false;
  _id = 0;
  _target = {};
  _parent = nullptr;
  _delayTicks = _durationTicks = _elapsedTicks = 0;
  _bornFrame = 0;
  _onStart.Reset();
  _onUpdate.Reset();
  _onComplete.Reset();
}

// The target is kept as an id and looked up on each call, so a destroyed object is noticed without
// holding a pointer to it. No target counts as alive.
bool TweenCore::TargetAlive() const {
  if (!_target) return true;
  GameObject* g = ObjectRegistry::Resolve(_target);
  return g && !g->IsDestroyed();
}

// False means the callback killed or recycled this tween, and the caller must return at once. The
// generation is read before the call because a recycled object may already be alive again as
// another tween.
bool TweenCore::Fire(const TweenCallback& callback) {
  if (!callback) return true;
  uint32_t generation = _generation;
  callback();
  return generation == _generation && _state == State::Alive;
}

// Ends without firing onComplete. A step only marks itself completed, since its sequence still
// holds a pointer to it.
void TweenCore::Stop() {
  if (_parent) _completed = true;  // its sequence steps over it from now on
  else TweenRunner::Instance().MarkDead(*this);
}

void TweenCore::Kill(bool complete) {
  if (_state != State::Alive) return;
  if (_parent) {
    Log::Warning("Tweens: a tween inside a sequence can't be killed on its own; kill the sequence");
    return;
  }
  if (complete && !_completed) {
    uint32_t generation = _generation;
    // Elapsed time only moves forward here; the jump below plays the end value and the callbacks,
    // even from within the delay.
    _elapsedTicks = std::max(_elapsedTicks, Span());
    Goto(static_cast<double>(Span()));
    if (generation != _generation) return;  // finished and recycled, or a callback killed it
  }
  TweenRunner::Instance().MarkDead(*this);
}

void TweenCore::SetTargetObject(const GameObject& object) { _target = object.Id(); }
void TweenCore::SetTargetComponent(const Component& component) { _target = component.gameObject().Id(); }
void TweenCore::SetDelayTicks(float seconds) { _delayTicks = Time::SecondsToTicks(std::max(0.0f, seconds)); }

// ---- Tween ----

void Tween::Recycle() {
  ResetCore();
  _mode = Mode::Value;
  _dims = 0;
  _mask = kAllComponents;
  _relative = _hasFrom = _rotation = false;
  _rotateMode = RotateMode::Shortest;
  std::fill(std::begin(_from), std::end(_from), 0.0f);
  std::fill(std::begin(_to), std::end(_to), 0.0f);
  _get.Reset();
  _set.Reset();
  _segments = 0;
  _elasticity = 1;
  _randomness = 90;
  _fadeOut = true;
  _seed = _rng = 0;
  _shakeIndex = -1;
  _shakeAngle = _shakePrevAngle = 0;
}

// Runs once, after the delay, so the start value is what the getter returns then and not when the
// tween was made.
void Tween::Startup() {
  if (!_hasFrom && _get) _get(_from);
  // Punch and shake keep their strength in _to, so the end-value adjustments below must not touch
  // it.
  if (_mode != Mode::Value) {
    _rng = _seed;
    _shakeIndex = -1;
    return;
  }
  if (_rotation && _rotateMode == RotateMode::Raw)
    for (int i = 0; i < _dims; ++i) {
      // Brings the start into [0, 360): -90 becomes 270. The end value is left as given.
      _from[i] = std::fmod(_from[i], 360.0f);
      if (_from[i] < 0) _from[i] += 360.0f;
    }
  // Relative comes after the wrap and wins over the shortest turn: 90 from a start of 350 ends at
  // 440.
  if (_relative)
    for (int i = 0; i < _dims; ++i) _to[i] += _from[i];
  else if (_rotation && _rotateMode == RotateMode::Shortest)
    for (int i = 0; i < _dims; ++i) _to[i] = _from[i] + Mathf::DeltaAngle(_from[i], _to[i]);
}

void Tween::Goto(double localTicks) {
  if (_completed || _state != State::Alive) return;
  double t = localTicks - static_cast<double>(_delayTicks);
  if (t < 0 && !_started) return;  // still in its delay
  if (!TargetAlive()) { Stop(); return; }
  if (!_started) {
    Startup();
    _started = true;
    if (!Fire(_onStart)) return;
    // onStart may have destroyed the target, and the setter must not run on it.
    if (!TargetAlive()) { Stop(); return; }
  }
  const double duration = static_cast<double>(_durationTicks);
  // Once started, a time before the delay's end holds the start value; an eased sequence can step
  // back that far.
  t = std::clamp(t, 0.0, duration);
  Apply(t);
  if (!Fire(_onUpdate)) return;
  if (t >= duration) {
    // Set before the callback, so a Goto or a completing Kill from inside it can't play the end
    // twice.
    _completed = true;
    if (!Fire(_onComplete)) return;
    if (!_parent) TweenRunner::Instance().MarkDead(*this);
  }
}

void Tween::Apply(double ticks) {
  if (!_set || _dims == 0) return;
  const double duration = static_cast<double>(_durationTicks);
  // Also covers a zero duration, where ticks / duration would be 0 / 0.
  const bool atEnd = ticks >= duration;
  float out[4] = {};
  if (_mode == Mode::Value) {
    float e = atEnd ? 1.0f : Eases::Evaluate(_ease, static_cast<float>(ticks / duration));
    // At 1 the end value is copied, because from + (to - from) can miss it by rounding.
    for (int i = 0; i < _dims; ++i) out[i] = e == 1.0f ? _to[i] : _from[i] + (_to[i] - _from[i]) * e;
  } else {
    Offset(atEnd ? 1.0 : ticks / duration, out);
    for (int i = 0; i < _dims; ++i) out[i] = atEnd ? _from[i] : _from[i] + out[i];
  }
  if (_mask != kAllComponents) {
    // Only some components are ours (the alpha of a colour): keep whatever else set the rest.
    float current[4] = {};
    // A masked tween therefore needs a getter as well as a setter.
    _get(current);
    for (int i = 0; i < _dims; ++i)
      if (_mask & (1u << i)) current[i] = out[i];
    _set(current);
  } else {
    _set(out);
  }
}

// Punch and shake are chains of eased hops between precomputed targets (offsets from the
// start value); the last target is 0, so they always come to rest where they began.
void Tween::Offset(double u, float* out) {
  const int n = _segments;
  for (int i = 0; i < _dims; ++i) out[i] = 0;
  if (u >= 1 || n <= 0) return;
  int segment;
  double local;
  if (_mode == Mode::Punch || _fadeOut) {
    // Segment i lasts in proportion to i + 1: quick kicks first, slow settling last.
    const double total = n * (n + 1) / 2.0;
    const double y = u * total;
    // Inverts the triangular sum i(i + 1) / 2. With 4 segments the total is 10; u = 0.5 gives y =
    // 5, segment 2, which began at 3 and lasts 3, so local is 2/3.
    segment = std::clamp(static_cast<int>((std::sqrt(8 * y + 1) - 1) / 2), 0, n - 1);
    const double begin = segment * (segment + 1) / 2.0;
    local = (y - begin) / (segment + 1);
  } else {
    const double y = u * n;
    segment = std::clamp(static_cast<int>(y), 0, n - 1);
    local = y - segment;
  }
  local = std::clamp(local, 0.0, 1.0);
  float a[4] = {}, b[4] = {};
  if (_mode == Mode::Punch) {
    if (segment > 0) PunchTarget(segment - 1, a);
    PunchTarget(segment, b);
  } else {
    ShakeTarget(segment, b);  // draws up to the segment first, so a's angle is current too
    if (segment > 0) ShakeTarget(segment - 1, a);
  }
  // The ease shapes each hop by itself, not the whole run.
  const float e = Eases::Evaluate(_ease, static_cast<float>(local));
  for (int i = 0; i < _dims; ++i) out[i] = a[i] + (b[i] - a[i]) * e;
}

void Tween::PunchTarget(int i, float* out) const {
  for (int k = 0; k < _dims; ++k) out[k] = 0;
  // The last target stays 0, so with a single segment nothing moves.
  if (i >= _segments - 1) return;
  float magnitude = 0;
  for (int k = 0; k < _dims; ++k) magnitude += _to[k] * _to[k];
  magnitude = std::sqrt(magnitude);
  if (magnitude <= 0) return;
  // The strength falls by |punch| / N each segment; every other swing goes the other way,
  // as far as the elasticity lets it.
  float strength = magnitude - static_cast<float>(i) * magnitude / static_cast<float>(_segments);
  // For a punch of 10 in 4 segments with elasticity 1, the targets are 10, -7.5, 5 and 0.
  float scale = strength / magnitude;
  if (i % 2 == 1) scale = -scale * _elasticity;
  for (int k = 0; k < _dims; ++k) out[k] = _to[k] * scale;
}

// Each call advances _rng, so the angles depend on the order of draws.
float Tween::NextShakeRandom(float lo, float hi) {
  // splitmix64: tiny, and a stream that can be replayed from its seed
  uint64_t z = (_rng += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  double u = static_cast<double>(z >> 11) / 9007199254740991.0;  // [0, 1], both ends
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

// Remembers the two latest angles, enough for both ends of a hop. With index 5 drawn, asking for 4
// uses the previous angle, while asking for 3 replays the draws from the seed.
void Tween::ShakeTarget(int i, float* out) {
  for (int k = 0; k < _dims; ++k) out[k] = 0;
  if (i < _shakeIndex - 1) {  // went back further than we remember (an eased sequence): replay
    _rng = _seed;
    _shakeIndex = -1;
  }
  while (_shakeIndex < i) {
    ++_shakeIndex;
    _shakePrevAngle = _shakeAngle;
    // Swings to the opposite side, give or take the randomness: after 30 degrees with 90, the next
    // lies between -240 and -60.
    _shakeAngle = _shakeIndex == 0 ? NextShakeRandom(0, 360)
                                   : _shakeAngle - 180 + NextShakeRandom(-_randomness, _randomness);
  }
  if (i >= _segments - 1) return;
  float angle = (i == _shakeIndex ? _shakeAngle : _shakePrevAngle) * kDeg2Rad;
  float magnitude = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(_segments) : 1.0f;
  // Shakes stay in the x-y plane: z only sorts in this game.
  if (_dims >= 1) out[0] = std::cos(angle) * _to[0] * magnitude;
  if (_dims >= 2) out[1] = std::sin(angle) * _to[1] * magnitude;
}

// ---- Sequence ----

int64_t Sequence::SecondsToTicks(float seconds) { return Time::SecondsToTicks(std::max(0.0f, seconds)); }

bool Sequence::CanAdd(const TweenCore* step) {
  if (_state != State::Alive) return false;
  if (_started) {
    Log::Warning("Tweens: steps can't be added to a sequence that has started");
    return false;
  }
  // The parent took this sequence's length when it was placed, so a later step would not be
  // counted.
  if (_parent) {
    Log::Warning("Tweens: a nested sequence is finished before it is nested");
    return false;
  }
  if (step) {
    if (step == this || !step->IsActive() || step->_parent || step->_started) {
      Log::Warning("Tweens: only a new tween, not yet started nor in a sequence, can be added to a sequence");
      return false;
    }
  }
  return true;
}

// The step's span is read now, so its delay and duration must be set beforehand. A refused step
// leaves both the step and the sequence unchanged.
Sequence& Sequence::Place(int64_t at, TweenCore& step) {
  if (!CanAdd(&step)) return *this;
  step._parent = this;
  _steps.push_back(Step{at, &step, {}, false});
  _durationTicks = std::max(_durationTicks, at + step.Span());
  _lastStart = at;
  return *this;
}

Sequence& Sequence::Append(TweenCore& step) { return Place(_durationTicks, step); }
// Starts with the step placed last: append 1 s, append 2 s, then join 3 s, and the joined step
// starts at 1 s and the sequence lasts 4 s.
Sequence& Sequence::Join(TweenCore& step) { return Place(_lastStart, step); }
Sequence& Sequence::Insert(float atSeconds, TweenCore& step) { return Place(SecondsToTicks(atSeconds), step); }

Sequence& Sequence::AppendInterval(float seconds) {
  if (!CanAdd(nullptr)) return *this;
  // A Join after an interval starts where the gap begins, not where it ends.
  _lastStart = _durationTicks;
  _durationTicks += SecondsToTicks(seconds);
  return *this;
}

// Leaves _lastStart alone, so a later Join still lines up with the last tween or interval.
Sequence& Sequence::AddCallback(int64_t at, TweenCallback callback) {
  if (!CanAdd(nullptr)) return *this;
  _steps.push_back(Step{at, nullptr, std::move(callback), false});
  _durationTicks = std::max(_durationTicks, at);
  return *this;
}

void Sequence::Goto(double localTicks) {
  if (_completed || _state != State::Alive) return;
  double t = localTicks - static_cast<double>(_delayTicks);
  if (t < 0 && !_started) return;
  if (!TargetAlive()) { Stop(); return; }
  if (!_started) {
    // Stable insertion sort by time: equal times keep the order they were added in, and
    // std::stable_sort would allocate a buffer.
    for (size_t i = 1; i < _steps.size(); ++i)
      for (size_t j = i; j > 0 && _steps[j - 1].at > _steps[j].at; --j) std::swap(_steps[j - 1], _steps[j]);
    _started = true;
    if (!Fire(_onStart)) return;
  }
  const double duration = static_cast<double>(_durationTicks);
  t = std::clamp(t, 0.0, duration);
  const bool atEnd = t >= duration;
  // The ease bends the sequence's own clock; curves that overshoot are clamped, and the position
  // may run backwards.
  double p = t;
  if (atEnd) p = duration;
  else if (_ease != Ease::Linear)
    p = std::clamp(static_cast<double>(Eases::Evaluate(_ease, static_cast<float>(t / duration))) * duration, 0.0,
                   duration);
  const uint32_t generation = _generation;
  for (size_t i = 0; i < _steps.size(); ++i) {
    Step& s = _steps[i];
    if (s.done) continue;
    // The steps are sorted, so the rest start later still.
    if (static_cast<double>(s.at) > p) break;
    if (!s.node) {
      // Marked before the call, so it fires once even if the position goes back or the callback
      // re-enters Goto.
      s.done = true;
      if (!Fire(s.callback)) return;
      continue;
    }
    s.node->Goto(p - static_cast<double>(s.at));
    // A step's callback may have killed this whole sequence, and s may then no longer be valid.
    if (generation != _generation || _state != State::Alive) return;
    // A finished step is not rewound when the eased position goes back.
    if (s.node->_completed) s.done = true;
  }
  if (!Fire(_onUpdate)) return;
  if (atEnd) {
    _completed = true;
    if (!Fire(_onComplete)) return;
    if (!_parent) TweenRunner::Instance().MarkDead(*this);
  }
}

void Sequence::Recycle() {
  ResetCore();
  // Drops the pointers to the steps without recycling them; the vector keeps its capacity for the
  // next use.
  _steps.clear();
  _lastStart = 0;
}

}  // namespace jk
