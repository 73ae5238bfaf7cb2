#include "app/FramePacer.h"

#include <algorithm>

namespace jk {

FramePacer::Wait FramePacer::Next(const Frame& f) {
  bool quiet = !f.presented && !f.busy && f.nextWake > f.time;
  _quietFrames = quiet ? std::min(_quietFrames + 1, kQuietFramesBeforeIdle) : 0;
  if (Idle()) return {std::min(f.time + kIdleFrameMicros, f.nextWake), true};
  // With vsync and no target, presenting waited for the display; nothing shown waited for no one.
  if (f.targetFrameRate <= 0 && f.vsync && f.presented) return {f.time, false};
  return {f.time + 1'000'000 / (f.targetFrameRate > 0 ? f.targetFrameRate : 60), false};
}

}  // namespace jk
