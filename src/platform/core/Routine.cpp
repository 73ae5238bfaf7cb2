#include "platform/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"

namespace jk {

namespace {
// The innermost routine of a chain of nested awaits is the one that waits.
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

bool Routine::await_suspend(Handle caller) noexcept {
  // The runner owns the child from here on, so a stop can free the whole chain.
  Handle child = std::exchange(_h, {});
  child.promise().parent = caller;
  caller.promise().child = child;
  caller.promise().wait = WaitKind::Child;
  // The child runs right away up to its own first wait, as a nested start would.
  child.resume();
  if (!child.done()) return true;
  caller.promise().child = {};
  caller.promise().wait = WaitKind::None;
  child.destroy();
  return false;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::NextFrame;
  h.promise().suspendFrame = Time::FrameCount();
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::GameTime;
  h.promise().wakeTick = Time::GameTicks() + Time::SecondsToTicks(seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::RealTime;
  h.promise().wakeTick = Time::RealTicks() + Time::SecondsToTicks(seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  h.promise().wait = WaitKind::Until;
  h.promise().until = std::move(predicate);
}

RoutineRunner& RoutineRunner::Instance() {
  static RoutineRunner runner;
  return runner;
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<uint32_t>(_entries.size());
    _entries.emplace_back();
  }
  Entry& e = _entries[slot];
  e.handle = h;
  e.owner = owner;
  e.active = true;
  e.stopRequested = false;
  RoutineHandle handle{slot, e.generation};
  _order.push_back(slot);
  // Runs now until its first wait.
  int previous = _running;
  _running = static_cast<int>(slot);
  h.resume();
  _running = previous;
  Entry& after = _entries[slot];
  if (after.handle.done() || after.stopRequested) Release(after);
  return handle;
}

void RoutineRunner::Release(Entry& e) {
  if (!e.active) return;
  if (e.handle) {
    // Destroy the whole chain from the innermost child out.
    Routine::Handle h = e.handle;
    std::vector<Routine::Handle> chain;
    for (; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
  }
  e.handle = {};
  e.owner = nullptr;
  e.active = false;
  e.stopRequested = false;
  ++e.generation;
  uint32_t slot = static_cast<uint32_t>(&e - _entries.data());
  _order.erase(std::remove(_order.begin(), _order.end(), slot), _order.end());
  _free.push_back(slot);
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!handle || handle.slot >= _entries.size()) return;
  Entry& e = _entries[handle.slot];
  if (!e.active || e.generation != handle.generation) return;
  if (_running == static_cast<int>(handle.slot)) {
    e.stopRequested = true;  // it is on the stack right now; released when it suspends
    return;
  }
  Release(e);
}

void RoutineRunner::StopAll(const Component* owner) {
  if (!owner) return;
  for (size_t i = 1; i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    if (!e.active || e.owner != owner) continue;
    if (_running == static_cast<int>(i)) e.stopRequested = true;
    else Release(e);
  }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.slot >= _entries.size()) return false;
  const Entry& e = _entries[handle.slot];
  return e.active && e.generation == handle.generation && !e.stopRequested;
}

bool RoutineRunner::Resume(uint32_t slot) {
  for (;;) {
    Routine::Handle inner = Innermost(_entries[slot].handle);
    auto& p = inner.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::NextFrame: ready = Time::FrameCount() > p.suspendFrame; break;
      case WaitKind::GameTime: ready = Time::GameTicks() >= p.wakeTick; break;
      case WaitKind::RealTime: ready = Time::RealTicks() >= p.wakeTick; break;
      case WaitKind::Until: ready = !p.until || p.until(); break;
      case WaitKind::Child: ready = false; break;
    }
    if (!ready) return true;
    p.wait = WaitKind::None;
    p.until = nullptr;
    inner.resume();
    if (_entries[slot].stopRequested) return false;
    if (!inner.done()) return true;
    // A finished child hands control back to its parent, which continues this same frame.
    Routine::Handle parent = Routine::Handle::from_address(p.parent ? p.parent.address() : nullptr);
    if (!parent) return false;
    inner.destroy();
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
  }
}

void RoutineRunner::Step() {
  // Routines started during this pass wait for the next frame.
  size_t count = _order.size();
  std::vector<std::pair<uint32_t, uint32_t>> snapshot;
  snapshot.reserve(count);
  for (size_t i = 0; i < count; ++i) snapshot.emplace_back(_order[i], _entries[_order[i]].generation);
  for (auto [slot, gen] : snapshot) {
    Entry& e = _entries[slot];
    if (!e.active || e.generation != gen) continue;
    _running = static_cast<int>(slot);
    bool alive = Resume(slot);
    _running = -1;
    Entry& after = _entries[slot];
    if (!alive || after.stopRequested) Release(after);
  }
}

void RoutineRunner::Clear() {
  for (size_t i = 1; i < _entries.size(); ++i)
    if (_entries[i].active) Release(_entries[i]);
}

size_t RoutineRunner::Count() const { return _order.size(); }

int64_t RoutineRunner::NextWakeRealTicks() const {
  int64_t wake = INT64_MAX;
  for (uint32_t slot : _order) {
    const Entry& e = _entries[slot];
    if (!e.active || e.stopRequested) continue;
    const auto& p = Innermost(e.handle).promise();
    switch (p.wait) {
      case WaitKind::RealTime: wake = std::min(wake, p.wakeTick); break;
      case WaitKind::GameTime:
        // Game time runs at the time scale; stopped, it never reaches the wait's end.
        if (Time::TimeScale() > 0) {
          double real = static_cast<double>(std::max<int64_t>(0, p.wakeTick - Time::GameTicks())) / Time::TimeScale();
          wake = std::min(wake, Time::RealTicks() + static_cast<int64_t>(std::ceil(std::min(real, 1e15))));
        }
        break;
      default: return Time::RealTicks();  // runs again on the next frame
    }
  }
  return wake;
}

}  // namespace jk
