/*
 * Creating a node takes it from a pool, marks it alive and appends it to one active list; the
 * frame step walks that list in creation order, advances the clocks of running roots and hands the
 * new time to Goto. Ending a node happens in two stages: MarkDead makes its handles stale at once,
 * while its slot goes back to the pool only in Compact, which Step runs after the walk. That split
 * lets callbacks create or kill tweens while the list is being iterated.
 */
#include "platform/tween/TweenRunner.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace jk {

namespace {
// One second is 1,000,000 ticks, so 0.5 s gives 500000. Zero, negative and NaN input give 0, so a
// step can't run a clock backwards.
int64_t ToTicks(float seconds) {
  return seconds > 0 ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) : 0;
}
}  // namespace

TweenRunner& TweenRunner::Instance() {
  static TweenRunner runner;
  return runner;
}

template <class T> T& TweenRunner::Pool<T>::Acquire() {
  if (free.empty()) {
    // Grow by a whole block: nodes never move, so pointers held by sequences stay good.
    blocks.emplace_back(new T[kBlock]);
    // Room for every node of the pool, so handing a slot back in Release never reallocates.
    free.reserve(static_cast<size_t>(count) + kBlock);
    // Pushed highest first because slots are taken from the back: the first block pushes 128 down
    // to 1, and slot 1 is handed out first.
    for (uint32_t i = kBlock; i-- > 0;) {
      T& node = blocks.back()[i];
      node._slot = count + i + 1;
      free.push_back(node._slot);
    }
    // Has to be raised before the At call below, which returns null for slots above count.
    count += kBlock;
  }
  T& node = *At(free.back());
  free.pop_back();
  return node;
}

Tween* ResolveTween(uint32_t slot, uint32_t generation) {
  Tween* t = TweenRunner::Instance()._tweens.At(slot);
  // Being alive isn't enough, since a recycled slot may be alive again as another tween; the
  // generation must match too.
  return t && t->_generation == generation && t->IsActive() ? t : nullptr;
}

Sequence* ResolveSequence(uint32_t slot, uint32_t generation) {
  Sequence* s = TweenRunner::Instance()._sequences.At(slot);
  return s && s->_generation == generation && s->IsActive() ? s : nullptr;
}

void TweenRunner::Adopt(TweenCore& node) {
  node._state = TweenCore::State::Alive;
  node._bornFrame = Time::FrameCount();
  _active.push_back(&node);
}

Tween& TweenRunner::CreateTween() {
  Tween& t = _tweens.Acquire();
  Adopt(t);
  return t;
}

Sequence& TweenRunner::CreateSequence() {
  Sequence& s = _sequences.Acquire();
  Adopt(s);
  return s;
}

// Dead at once, so handles go stale immediately; the slot is only reused after the
// next compaction, when nothing refers to it any more.
void TweenRunner::MarkDead(TweenCore& node) {
  // A second mark would bump the generation again. Steps are marked along with their sequence, so
  // handles to them go stale together.
  if (node._state != TweenCore::State::Alive) return;
  node._state = TweenCore::State::Dead;
  ++node._generation;
  if (node._kind == TweenCore::Kind::Sequence)
    for (auto& step : static_cast<Sequence&>(node)._steps)
      if (step.node) MarkDead(*step.node);
}

void TweenRunner::Release(TweenCore& node) {
  if (node._kind == TweenCore::Kind::Sequence) {
    auto& seq = static_cast<Sequence&>(node);
    // Compact skips nodes that have a parent, so nested ones return to their pool here, before the
    // step list is recycled.
    for (auto& step : seq._steps)
      if (step.node) Release(*step.node);
    seq.Recycle();
    seq._state = TweenCore::State::Free;
    _sequences.Release(seq);
  } else {
    auto& tween = static_cast<Tween&>(node);
    tween.Recycle();
    tween._state = TweenCore::State::Free;
    _tweens.Release(tween);
  }
}

void TweenRunner::Compact() {
  // Filters in place and keeps creation order: alive, dead, alive becomes two entries with w = 2.
  size_t w = 0;
  for (size_t r = 0; r < _active.size(); ++r) {
    TweenCore* n = _active[r];
    if (n->_parent) continue;  // its sequence owns it now
    if (n->_state == TweenCore::State::Dead) { Release(*n); continue; }
    if (n->_state == TweenCore::State::Free) continue;  // released with the sequence it was in
    _active[w++] = n;
  }
  _active.resize(w);
}

void TweenRunner::Step(int64_t gameTicks, int64_t realTicks, uint64_t freshFrame) {
  _updating = true;
  const size_t existing = _active.size();
  // Index loop: callbacks may start tweens, which grows the list under us. Those take
  // their first step now, at zero time, like the ones made earlier in this frame.
  for (size_t i = 0; i < _active.size(); ++i) {
    TweenCore* n = _active[i];
    if (n->_state != TweenCore::State::Alive || n->_parent || n->_paused) continue;
    // A fresh node gets no delta, so it starts at time 0. With existing = 3, a tween made by a
    // callback lands at index 3 and is fresh even if freshFrame matches nothing.
    const bool fresh = i >= existing || n->_bornFrame == freshFrame;
    if (!fresh) n->_elapsedTicks += n->_realTime ? realTicks : gameTicks;
    n->Goto(static_cast<double>(n->_elapsedTicks));
  }
  _updating = false;
  Compact();
}

void TweenRunner::Update() {
  const uint64_t frame = Time::FrameCount();
  // Zero deltas place running nodes at the same time again instead of advancing them twice in a
  // frame.
  if (frame == _lastFrame) {
    Step(0, 0, frame);
    return;
  }
  _lastFrame = frame;
  Step(ToTicks(Time::DeltaTime()), ToTicks(Time::UnscaledDeltaTime()), frame);
}

// UINT64_MAX matches no real frame number, so tweens made earlier in this frame move too.
// _lastFrame stays untouched.
void TweenRunner::Update(float gameDelta, float realDelta) { Step(ToTicks(gameDelta), ToTicks(realDelta), UINT64_MAX); }

int TweenRunner::Kill(std::string_view id, bool complete) {
  const uint64_t h = TweenIdHash(id);
  // Zero is also the _id of nodes that were given none, so matching it would kill all of those.
  if (h == 0) return 0;
  int killed = 0;
  // Counted up front: completing runs callbacks that may append tweens, and those are not part of
  // this kill.
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = _active[i];
    if (t->_state != TweenCore::State::Alive || t->_parent || t->_id != h) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenRunner::KillTarget(ObjectId target, bool complete) {
  // A null id would otherwise match the nodes that have no target.
  if (!target) return 0;
  int killed = 0;
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = _active[i];
    if (t->_state != TweenCore::State::Alive || t->_parent || !(t->_target == target)) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenRunner::KillAll(bool complete) {
  int killed = 0;
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = _active[i];
    if (t->_state != TweenCore::State::Alive || t->_parent) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

bool TweenRunner::IsTweening(std::string_view id) const {
  const uint64_t h = TweenIdHash(id);
  if (h == 0) return false;
  // Paused nodes still count; completed ones don't, even while they wait to be recycled.
  for (TweenCore* t : _active)
    if (t->_state == TweenCore::State::Alive && !t->_parent && t->_id == h && !t->_completed) return true;
  return false;
}

void TweenRunner::Clear() {
  for (TweenCore* t : _active)
    if (!t->_parent) MarkDead(*t);
  Compact();
  // With the frame forgotten, the next Update() advances time even if the frame number hasn't
  // changed.
  _lastFrame = UINT64_MAX;
}

size_t TweenRunner::ActiveCount() const {
  size_t n = 0;
  for (TweenCore* t : _active)
    if (t->_state == TweenCore::State::Alive && !t->_parent) ++n;
  return n;
}

void InstallTweenRunner() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::Instance().AddStage(FrameStage::Tweens, [] { TweenRunner::Instance().Update(); });
}

}  // namespace jk
