#pragma once
// When the desktop loop starts its next frame. Normally at the target frame rate; once the
// screen has stood still with nothing wanting every frame for half a second, a few times a
// second, and then any window event (a touch, a key, an expose) ends the wait at once. A
// timed routine still wakes on time: the wait never runs past it.
#include <cstdint>

namespace jk {

class FramePacer {
 public:
  static constexpr int kQuietFramesBeforeIdle = 30;
  static constexpr int64_t kIdleFrameMicros = 100'000;

  struct Frame {
    int64_t time = 0;              // the frame's time, microseconds (Time::RealTicks)
    int targetFrameRate = -1;      // <= 0: none
    bool vsync = false;
    bool presented = false;        // a new picture reached the screen
    bool busy = false;             // input, tweens, loads, scripted touches: every frame counts
    int64_t nextWake = INT64_MAX;  // the earliest timed routine, same clock; <= time: next frame
  };
  struct Wait {
    int64_t until = 0;  // start the next frame at this time (at once if it has passed)
    bool idle = false;  // an event may end the wait early
  };

  Wait Next(const Frame& frame);
  bool Idle() const { return _quietFrames >= kQuietFramesBeforeIdle; }

 private:
  int _quietFrames = 0;
};

}  // namespace jk
