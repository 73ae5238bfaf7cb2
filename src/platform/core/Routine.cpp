/*
 * Runs coroutines from one place: Start resumes a routine up to its first wait, and Step later
 * resumes those whose wait is over. The awaiters only write the kind and end of the wait into the
 * promise; Resume reads them and decides. Nested awaits form a chain of child and parent links
 * owned by one runner entry, so stopping the entry destroys the whole chain. A slot with its
 * generation identifies a routine, which makes handles go stale once it is released. The frames
 * themselves come from per-thread free lists.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#define JK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JK_POOL_ASAN 1
#endif
#endif
#ifdef JK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define JK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define JK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define JK_POISON(p, n) ((void)(p), (void)(n))
#define JK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace jk {

// Runs while the exception is being handled, so the bare throw brings it back to read its message.
// As nothing escapes, the coroutine goes on to its final suspend point and counts as done; a
// parent awaiting it then continues normally.
void Routine::promise_type::unhandled_exception() {
  std::string message = "Unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  Log::Exception(message, "Routine.Resume ()\nEngine.Tick ()");
}

namespace {

constexpr size_t kClasses = RoutineFramePool::kLargestPooled / RoutineFramePool::kGrain;

struct FreeBlock {
  FreeBlock* next;
};

struct FramePool {
  FreeBlock* free[kClasses] = {};
  size_t heapBlocks = 0;
  ~FramePool();
};

// Set once this thread's pool is gone: frames freed later (static destructors) go
// straight back to the heap.
thread_local bool t_poolGone = false;
thread_local FramePool t_pool;

FramePool::~FramePool() {
  for (size_t c = 0; c < kClasses; ++c) {
    while (FreeBlock* b = free[c]) {
      // Free blocks are poisoned in the sanitizer build; even reading the link needs this first.
      JK_UNPOISON(b, (c + 1) * RoutineFramePool::kGrain);
      free[c] = b->next;
      ::operator delete(b, (c + 1) * RoutineFramePool::kGrain);
      --heapBlocks;
    }
  }
  t_poolGone = true;
}

}  // namespace

size_t RoutineFramePool::BlockSize(size_t size) {
  // Rounds up to a multiple of 64: 100 becomes 128, served by list 1, and 2048 uses list 31, the
  // last. Allocate and Free both go through here, so a frame returns to the list of its own size.
  return size > kLargestPooled ? size : (size + kGrain - 1) / kGrain * kGrain;
}

void* RoutineFramePool::Allocate(size_t size) {
  const size_t block = BlockSize(size);
  if (block > kLargestPooled || t_poolGone) return ::operator new(block);
  FramePool& pool = t_pool;
  FreeBlock*& head = pool.free[block / kGrain - 1];
  if (FreeBlock* b = head) {
    // Only the link is opened to read it, then the whole block for the new frame.
    JK_UNPOISON(b, sizeof(FreeBlock));
    head = b->next;
    JK_UNPOISON(b, block);
    return b;
  }
  void* fresh = ::operator new(block);
  ++pool.heapBlocks;
  return fresh;
}

void RoutineFramePool::Free(void* frame, size_t size) noexcept {
  if (!frame) return;
  const size_t block = BlockSize(size);
  if (block > kLargestPooled || t_poolGone) {
    ::operator delete(frame, block);
    return;
  }
  FreeBlock*& head = t_pool.free[block / kGrain - 1];
  auto* b = static_cast<FreeBlock*>(frame);
  // The link has to be written before the block is poisoned.
  b->next = head;
  head = b;
  // A routine frame touched after its destroy is then still caught by the sanitizer build.
  JK_POISON(b, block);
}

size_t RoutineFramePool::HeapBlocks() { return t_poolGone ? 0 : t_pool.heapBlocks; }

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
  // The links are set before the child runs, so a wait inside it is already found through the
  // caller's chain.
  child.promise().parent = caller;
  caller.promise().child = child;
  caller.promise().wait = WaitKind::Child;
  // The child runs right away up to its own first wait, as a nested start would.
  child.resume();
  // True leaves the caller suspended until Resume finishes the child. If the child ended without
  // waiting, it is unlinked and destroyed here, and false lets the caller carry on at once.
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
  // The end is fixed when the wait begins, so later changes of the time scale alter how fast game
  // time reaches it, not the target itself.
  h.promise().wakeTick = Time::GameTicks() + Time::SecondsToTicks(seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::RealTime;
  h.promise().wakeTick = Time::RealTicks() + Time::SecondsToTicks(seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  h.promise().wait = WaitKind::Until;
  // Moved into the promise, where Resume can call it again on each pass. A condition that already
  // holds never gets here, as await_ready tests it first.
  h.promise().until = std::move(predicate);
}

RoutineRunner& RoutineRunner::Instance() {
  static RoutineRunner runner;
  return runner;
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  // Takes the coroutine out of the Routine, whose destructor would otherwise destroy it when Start
  // returns.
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
  // Built before the first resume: a routine that ends right away is released below, its
  // generation advances, and the returned handle correctly reports that it is not running.
  RoutineHandle handle{slot, e.generation};
  _order.push_back(slot);
  // Runs now until its first wait.
  int previous = _running;
  _running = static_cast<int>(slot);
  h.resume();
  _running = previous;
  // The routine may have started others and grown the vector, which would leave the earlier
  // reference dangling.
  Entry& after = _entries[slot];
  if (after.handle.done() || after.stopRequested) Release(after);
  return handle;
}

void RoutineRunner::Release(Entry& e) {
  if (!e.active) return;
  if (e.handle) {
    // Destroy the whole chain from the innermost child out, along the parent links.
    Routine::Handle h = Innermost(e.handle);
    for (;;) {
      Routine::Handle parent;
      // The parent link lives in the frame, so it must be read before destroy. The entry's own
      // handle ends the walk.
      if (h != e.handle) parent = Routine::Handle::from_address(h.promise().parent.address());
      h.destroy();
      if (!parent) break;
      h = parent;
    }
  }
  e.handle = {};
  e.owner = nullptr;
  e.active = false;
  e.stopRequested = false;
  // Invalidates the existing handles before the slot is offered for reuse.
  ++e.generation;
  uint32_t slot = static_cast<uint32_t>(&e - _entries.data());
  _order.erase(std::remove(_order.begin(), _order.end(), slot), _order.end());
  _free.push_back(slot);
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!handle || handle.slot >= _entries.size()) return;
  Entry& e = _entries[handle.slot];
  // A matching slot is not enough, because another routine may occupy it by now.
  if (!e.active || e.generation != handle.generation) return;
  if (_running == static_cast<int>(handle.slot)) {
    e.stopRequested = true;  // it is on the stack right now; released when it suspends
    return;
  }
  Release(e);
}

// A null owner stops nothing, so routines started without one are unaffected.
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
    // Looked up again on each turn, since finishing a child makes its parent the innermost
    // routine.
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
    // Cleared before the resume, because the routine may set a new wait during it. Dropping the
    // predicate also frees what it captured.
    p.wait = WaitKind::None;
    p.until = nullptr;
    inner.resume();
    if (_entries[slot].stopRequested) return false;
    // Suspended again, so it waits for the next Step even if the new wait has zero length.
    if (!inner.done()) return true;
    // A finished child hands control back to its parent, which continues this same frame.
    Routine::Handle parent = Routine::Handle::from_address(p.parent ? p.parent.address() : nullptr);
    if (!parent) return false;
    // Destroying the child invalidates p and inner; the loop then resumes the parent, whose wait
    // is now None.
    inner.destroy();
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
  }
}

void RoutineRunner::Step() {
  // Routines started during this pass wait for the next frame.
  _snapshot.clear();
  // Release alters _order during the pass, hence the copy. The generation exposes a slot that was
  // freed and reused meanwhile, which is then skipped.
  for (uint32_t slot : _order) _snapshot.emplace_back(slot, _entries[slot].generation);
  for (size_t i = 0; i < _snapshot.size(); ++i) {
    auto [slot, gen] = _snapshot[i];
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
          // Converts game ticks to real ones: 1,000,000 left at a scale of 0.5 make 2,000,000.
          // Rounding up avoids waking just too early, and the cap keeps a tiny scale from
          // overflowing the integer.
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
