#pragma once
// Sums for the stored counts (coins, counters, scores): a save can bring one in at the top
// of its range, and another coin must leave it there rather than wrap it round.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace jk::CountExtension {

constexpr int32_t SaturatingAdd(int32_t count, int64_t amount) {
  using Limits = std::numeric_limits<int32_t>;
  // Any amount beyond the range's width saturates the same way; clamped first so the sum cannot overflow.
  constexpr int64_t kWidth = int64_t{1} << 32;
  int64_t sum = int64_t{count} + std::clamp<int64_t>(amount, -kWidth, kWidth);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, Limits::min(), Limits::max()));
}

}  // namespace jk::CountExtension
