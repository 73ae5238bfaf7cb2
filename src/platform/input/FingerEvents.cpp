#include "platform/input/FingerEvents.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace jk {

namespace {
struct Seen {
  Uint32 type, timestamp;
  SDL_TouchID touchId;
  SDL_FingerID fingerId;
  float x, y;
};

// Some platforms send touches from a thread of their own, so the watch may run off the
// game's thread.
std::mutex g_lock;
std::deque<Seen> g_seen;
// Events dropped after the watch (a full queue) leave records nobody asks for; this bounds them.
constexpr size_t kMaxSeen = 512;

bool IsFinger(Uint32 type) { return type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION; }

int SDLCALL Watch(void*, SDL_Event* e) {
  if (!IsFinger(e->type)) return 1;
  const SDL_TouchFingerEvent& f = e->tfinger;
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_seen.size() >= kMaxSeen) g_seen.pop_front();
  g_seen.push_back({f.type, f.timestamp, f.touchId, f.fingerId, f.x, f.y});
  return 1;
}
}  // namespace

void FingerEvents::Install() {
  Uninstall();  // SDL_Quit forgets its watches, so a second start adds ours again
  SDL_AddEventWatch(Watch, nullptr);
}

void FingerEvents::Uninstall() {
  SDL_DelEventWatch(Watch, nullptr);
  std::lock_guard<std::mutex> hold(g_lock);
  g_seen.clear();
}

void FingerEvents::WindowFraction(const SDL_TouchFingerEvent& e, float* x, float* y) {
  *x = e.x;
  *y = e.y;
  std::lock_guard<std::mutex> hold(g_lock);
  // Events come out of SDL's queue in the order they went in, so the first record that
  // matches is this event's; older ones belong to events that never reached the queue.
  auto it = std::find_if(g_seen.begin(), g_seen.end(), [&](const Seen& s) {
    return s.type == e.type && s.timestamp == e.timestamp && s.touchId == e.touchId && s.fingerId == e.fingerId;
  });
  if (it == g_seen.end()) return;
  *x = it->x;
  *y = it->y;
  g_seen.erase(g_seen.begin(), it + 1);
}

}  // namespace jk
