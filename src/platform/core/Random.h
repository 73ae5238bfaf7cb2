#pragma once
// The one random source of the game: seeded once, so a run replays from its seed.
#include <cstdint>

namespace jk {

class Random {
 public:
  static void InitState(uint64_t seed);
  // U[a, b]: a uniform float with both ends included.
  static float Range(float a, float b);
  // Uint[a, b): a uniform integer without the upper end; a when b <= a.
  static int Range(int a, int b);
  static float Value() { return Range(0.0f, 1.0f); }
  static uint32_t NextUInt();

 private:
  static uint64_t _state;
};

}  // namespace jk
