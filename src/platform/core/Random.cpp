#include "platform/core/Random.h"

namespace jk {

uint64_t Random::_state = 0x853c49e6748fea9bULL;

void Random::InitState(uint64_t seed) {
  _state = 0;
  NextUInt();
  _state += seed;
  NextUInt();
}

// PCG32: small, fast and the same sequence on every platform, unlike std distributions.
uint32_t Random::NextUInt() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Random::Range(float a, float b) {
  // Dividing by 2^32 - 1 lets both ends come up.
  double u = static_cast<double>(NextUInt()) / 4294967295.0;
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-shift with rejection: no modulo bias.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return a + static_cast<int>(m >> 32);
}

}  // namespace jk
