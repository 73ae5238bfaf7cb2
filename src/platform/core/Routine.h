#pragma once
// Timed routines: C++20 coroutines that the frame loop resumes after Update.
//   Routine Blink() { while (true) { Flip(); co_await WaitSeconds{0.5f}; } }
// A routine runs synchronously up to its first wait when started, like the engine's
// coroutines the game was designed against, and stops with its component.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace jk {

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Until, Child };

// Routine frames come from free lists kept per size class and per thread, so a routine
// started in steady play takes the frame a finished one gave back instead of calling the
// heap. Routines live on the main thread; a frame freed on another thread simply joins
// that thread's lists, which give their blocks back to the heap when the thread ends.
class RoutineFramePool {
 public:
  static void* Allocate(size_t size);
  static void Free(void* frame, size_t size) noexcept;
  // Blocks this thread's pool has taken from the heap and not given back.
  static size_t HeapBlocks();
  // The size a request is served with; frames above the largest class go to the heap.
  static size_t BlockSize(size_t size);
  static constexpr size_t kGrain = 64;
  static constexpr size_t kLargestPooled = 2048;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    int64_t wakeTick = 0;        // game or real time, microseconds
    uint64_t suspendFrame = 0;   // a next-frame wait never resumes in the frame it began
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;  // a nested routine being awaited
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Logged as an exception; the routine ends there and the game goes on.
    void unhandled_exception();
    static void* operator new(size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, size_t size) noexcept { RoutineFramePool::Free(frame, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(_h, {}); }
  bool Valid() const { return static_cast<bool>(_h); }

  // co_await another routine: the caller continues when it finishes.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  bool await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() { if (_h) _h.destroy(); _h = {}; }
  Handle _h;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Seconds of game time: stands still while the time scale is 0.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Checked once a frame after the updates.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct RoutineHandle {
  uint32_t slot = 0;  // 0 is never used, so a default handle stops nothing
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Component;

// Owns the running routines; the engine resumes them once a frame.
class RoutineRunner {
 public:
  static RoutineRunner& Instance();
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over; called by the engine once a frame.
  void Step();
  void Clear();
  size_t Count() const;
  // The real time (Time::RealTicks clock) by which some routine needs a frame: the last
  // frame's time when one waits for the next frame or checks a condition every frame, and
  // INT64_MAX when none would ever wake by itself. Lets an idle loop sleep no longer.
  int64_t NextWakeRealTicks() const;

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner = nullptr;
    uint32_t generation = 1;
    bool active = false;
    bool stopRequested = false;
  };
  bool Resume(uint32_t slot);  // false when the routine has finished
  void Release(Entry& e);
  std::vector<Entry> _entries{1};  // slot 0 stays unused
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _order;    // slots in start order
  std::vector<std::pair<uint32_t, uint32_t>> _snapshot;  // Step's slot and generation list, kept for its capacity
  int _running = -1;               // slot being resumed, so a self-stop is deferred
};

}  // namespace jk
