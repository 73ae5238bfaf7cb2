#pragma once
// Weighted random choices. Every draw goes through the engine's one random source.
#include <span>
#include <vector>

#include "platform/core/Random.h"

namespace jk::RandomExtension {

// True with the given chance; a chance of 0 or less draws nothing.
bool WeightedBool(float truePercentage);

// Roulette wheel: the index whose share of the total the draw lands in.
int FitnessProportionateSelection(std::span<const float> numArray);
inline int FitnessProportionateSelection(const std::vector<float>& numList) {
  return FitnessProportionateSelection(std::span<const float>(numList));
}

// One draw against weights meant to add up to 1.
int WeightedFloatsSingleRoll(std::span<const float> numArray);
inline int WeightedFloatsSingleRoll(const std::vector<float>& numList) {
  return WeightedFloatsSingleRoll(std::span<const float>(numList));
}

// Each positive weight is its own chance, tried from the last index down.
int WeightedFloatsMultipleRolls(std::span<const float> numArray);
inline int WeightedFloatsMultipleRolls(const std::vector<float>& numList) {
  return WeightedFloatsMultipleRolls(std::span<const float>(numList));
}

// From the largest weight down, each passed over with chance alpha.
int RoundRobinTournamentSelection(std::span<const float> numArray, float alpha);
inline int RoundRobinTournamentSelection(const std::vector<float>& numList, float alpha) {
  return RoundRobinTournamentSelection(std::span<const float>(numList), alpha);
}

// Enumerations declare their member count as a trailing Count-like constant; the caller passes it.
template <class E> E UniformDistributionEnum(int memberCount) {
  return static_cast<E>(Random::Range(0, memberCount));
}

}  // namespace jk::RandomExtension
