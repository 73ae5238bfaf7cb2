#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace jk {

void Time::AdvanceTo(int64_t realTicks) {
  int64_t delta = std::max<int64_t>(0, realTicks - _realTicks);
  int64_t clamped = std::min<int64_t>(delta, SecondsToTicks(_maximumDeltaTime));
  int64_t scaled = static_cast<int64_t>(std::llround(static_cast<double>(clamped) * _timeScale));
  _realTicks = realTicks;
  _gameTicks += scaled;
  _unscaledDeltaTime = static_cast<float>(clamped * 1e-6);
  _deltaTime = static_cast<float>(scaled * 1e-6);
  ++_frameCount;
}

void Time::Reset() {
  _deltaTime = _unscaledDeltaTime = 0;
  _gameTicks = _realTicks = _levelLoadTicks = 0;
  _frameCount = 0;
  _timeScale = 1;
  _targetFrameRate = -1;
  _vSyncCount = 1;
}

}  // namespace jk
