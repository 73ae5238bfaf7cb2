#pragma once
// The frame clock. Time is counted in integer microseconds so that waits land on the
// frame they should (summed float steps drift a frame late); seconds are derived.
#include <cstdint>

namespace jk {

class Time {
 public:
  static float DeltaTime() { return _deltaTime; }            // game time of this frame
  static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
  static double GameTime() { return _gameTicks * 1e-6; }     // game time since start-up
  static double UnscaledTime() { return _realTicks * 1e-6; }
  static double RealtimeSinceStartup() { return _realTicks * 1e-6; }
  static double TimeSinceLevelLoad() { return (_gameTicks - _levelLoadTicks) * 1e-6; }
  static int64_t GameTicks() { return _gameTicks; }
  static int64_t RealTicks() { return _realTicks; }
  static uint64_t FrameCount() { return _frameCount; }

  static float TimeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  static int TargetFrameRate() { return _targetFrameRate; }  // -1: as fast as vsync allows
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  static int VSyncCount() { return _vSyncCount; }
  static void SetVSyncCount(int count) { _vSyncCount = count; }
  static float MaximumDeltaTime() { return _maximumDeltaTime; }

  static constexpr int64_t kTicksPerSecond = 1'000'000;
  static int64_t SecondsToTicks(double s) { return static_cast<int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }

  // Engine side: advances the clock to an absolute real time (microseconds since start).
  static void AdvanceTo(int64_t realTicks);
  static void MarkLevelLoaded() { _levelLoadTicks = _gameTicks; }
  static void Reset();

 private:
  static inline float _deltaTime = 0;
  static inline float _unscaledDeltaTime = 0;
  static inline int64_t _gameTicks = 0;
  static inline int64_t _realTicks = 0;
  static inline int64_t _levelLoadTicks = 0;
  static inline uint64_t _frameCount = 0;
  static inline float _timeScale = 1;
  static inline int _targetFrameRate = -1;
  static inline int _vSyncCount = 1;
  static inline float _maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is not a teleport
};

}  // namespace jk
