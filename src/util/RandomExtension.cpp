/*
 * Picks indexes and booleans by weight from draws between 0 and 1. The selectors differ in what a
 * weight means: a share of the total, a slice of 1, a chance of its own, or only a rank.
 */
#include "util/RandomExtension.h"

#include <algorithm>
#include <utility>

namespace jk::RandomExtension {

bool WeightedBool(float truePercentage) {
  if (truePercentage <= 0) return false;
  return Random::Range(0.0f, 1.0f) <= truePercentage;
}

int FitnessProportionateSelection(std::span<const float> numArray) {
  float total = 0;
  for (float w : numArray) total += w;
  float t = total * Random::Range(0.0f, 1.0f);
  for (size_t i = 0; i < numArray.size(); ++i) {
    // Weights 1 and 3 with a draw of 0.5: t goes 2, 1, -2, so index 1 wins.
    t -= numArray[i];
    if (t <= 0) return static_cast<int>(i);
  }
  return 0;  // rounding left a sliver past the last weight
}

int WeightedFloatsSingleRoll(std::span<const float> numArray) {
  float r = Random::Range(0.0f, 1.0f);
  for (size_t i = 0; i < numArray.size(); ++i) {
    // Weights 0.2 and 0.5 with a draw of 0.6: 0.4 remains after the first, so index 1 wins.
    if (r <= numArray[i]) return static_cast<int>(i);
    r -= numArray[i];
  }
  return 0;
}

int WeightedFloatsMultipleRolls(std::span<const float> numArray) {
  for (int i = static_cast<int>(numArray.size()) - 1; i >= 0; --i) {
    float w = numArray[static_cast<size_t>(i)];
    if (w <= 0) continue;  // no draw for a weight that can never win
    if (w >= Random::Range(0.0f, 1.0f)) return i;
  }
  return 0;
}

int RoundRobinTournamentSelection(std::span<const float> numArray, float alpha) {
  std::vector<std::pair<float, int>> pairs;
  pairs.reserve(numArray.size());
  for (size_t i = 0; i < numArray.size(); ++i) pairs.emplace_back(numArray[i], static_cast<int>(i));
  std::stable_sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Among equal weights the reversal puts the higher index first.
  std::reverse(pairs.begin(), pairs.end());
  for (auto& [weight, index] : pairs)
    if (Random::Range(0.0f, 1.0f) > alpha) return index;
  // When all are passed over, the smallest weight wins.
  return pairs.back().second;
}

}  // namespace jk::RandomExtension
