/*
 * Checks the weighted choices and the list helpers against results worked out independently.
 * Random numbers come from one shared seeded stream, so a test seeds it, notes the draw, seeds it
 * again and lets the function under test consume the same draw. That order matters, because
 * reading a draw moves the stream on. The list tests use small fixed lists and include empty lists
 * and indices outside the list.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/Random.h"
#include "util/ListExtension.h"
#include "util/RandomExtension.h"

namespace jk {
namespace {

// Replays the draws of a seed so a choice can be checked against the definition by hand.
std::vector<float> DrawsFor(uint64_t seed, int n) {
  // This reseeds the shared stream and moves it on by n draws, so callers seed again before they
  // run the function under test.
  Random::InitState(seed);
  std::vector<float> d;
  for (int i = 0; i < n; ++i) d.push_back(Random::Range(0.0f, 1.0f));
  return d;
}

// Scales the draw to the total weight and subtracts weights until nothing is left. For {0.05, 0.1,
// 0.5, 0.5} and a draw of 0.5 the start is 0.575, then 0.525, 0.425 and -0.075, which picks index
// 2. If rounding leaves a remainder after the last weight, the answer is 0.
int RouletteByDefinition(const std::vector<float>& w, float u) {
  float total = 0;
  for (float x : w) total += x;
  float t = total * u;
  for (size_t i = 0; i < w.size(); ++i) {
    t -= w[i];
    if (t <= 0) return static_cast<int>(i);
  }
  return 0;
}

TEST(RandomExtension, FitnessProportionateSelectionFollowsTheRouletteForEveryDraw) {
  const std::vector<std::vector<float>> tables = {
      {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0},  // the car weights: trucks and police never
      {0.05f, 0.1f, 0.5f, 0.5f},                    // after a car on Up
      {0, 0, 0.5f, 0.5f},                           // a companion after a vertical car
      {0.25f, 0.25f, 0.25f, 0.25f},
  };
  for (const auto& w : tables) {
    for (uint64_t seed = 1; seed < 400; ++seed) {
      float u = DrawsFor(seed, 1)[0];
      Random::InitState(seed);
      int got = RandomExtension::FitnessProportionateSelection(w);
      ASSERT_EQ(got, RouletteByDefinition(w, u)) << "seed " << seed;
      ASSERT_GT(w[static_cast<size_t>(got)], 0.0f) << "a zero weight was chosen";
    }
  }
}

TEST(RandomExtension, FitnessProportionateSelectionSharesMatchTheWeights) {
  Random::InitState(7);
  std::array<float, 4> w = {0.05f, 0.1f, 0.5f, 0.5f};
  std::array<int, 4> hits{};
  const int n = 40000;
  for (int i = 0; i < n; ++i) ++hits[static_cast<size_t>(RandomExtension::FitnessProportionateSelection(w))];
  // The weights add up to 1.15 and not 1, so the expected shares are about 0.043, 0.087 and 0.435.
  // The seed is fixed, so a run repeats the same 40000 choices.
  EXPECT_NEAR(hits[0] / double(n), 0.05 / 1.15, 0.01);
  EXPECT_NEAR(hits[1] / double(n), 0.1 / 1.15, 0.01);
  EXPECT_NEAR(hits[2] / double(n), 0.5 / 1.15, 0.015);
}

TEST(RandomExtension, WeightedBoolIsTrueWhenTheDrawIsAtOrBelowTheChance) {
  for (uint64_t seed = 1; seed < 200; ++seed) {
    float u = DrawsFor(seed, 1)[0];
    for (float p : {0.25f, 0.5f, 0.75f, 1.0f}) {
      Random::InitState(seed);
      ASSERT_EQ(RandomExtension::WeightedBool(p), u <= p) << "seed " << seed << " p " << p;
    }
  }
}

TEST(RandomExtension, WeightedBoolWithNoChanceDrawsNothing) {
  for (float p : {0.0f, -0.5f}) {
    Random::InitState(3);
    EXPECT_FALSE(RandomExtension::WeightedBool(p));
    // Must be read before DrawsFor, which reseeds the stream. Equality with the first draw of seed
    // 3 shows that WeightedBool took none.
    float next = Random::Range(0.0f, 1.0f);
    EXPECT_EQ(next, DrawsFor(3, 1)[0]) << "the stream moved on";
  }
}

TEST(RandomExtension, SingleRollMultipleRollsAndTournament) {
  // (1, 1) tested from the last index: the last always wins.
  Random::InitState(11);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomExtension::WeightedFloatsMultipleRolls(std::vector<float>{1, 1}), 1);
  // Alpha 1 passes over every pair: the smallest weight.
  Random::InitState(11);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection(std::vector<float>{0.3f, 0.1f, 0.6f}, 1.0f), 1);
  // Alpha 0 never passes: the largest; equal weights come in descending index order.
  Random::InitState(11);
  EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection(std::vector<float>{0.3f, 0.1f, 0.6f}, 0.0f), 2);
  EXPECT_EQ(RandomExtension::RoundRobinTournamentSelection(std::vector<float>{0.5f, 0.5f}, 0.0f), 1);
  // Single roll: subtracts as it goes, so a roll above the total gives 0.
  for (uint64_t seed = 1; seed < 200; ++seed) {
    float u = DrawsFor(seed, 1)[0];
    Random::InitState(seed);
    int got = RandomExtension::WeightedFloatsSingleRoll(std::vector<float>{0.2f, 0.3f});
    // A draw of 0.4 fails the first weight, leaves 0.2 and picks index 1; a draw of 0.7 leaves
    // 0.5, above 0.3, and falls back to 0. The subtraction is written out so that it rounds as a
    // running remainder does.
    int want = u <= 0.2f ? 0 : (u - 0.2f <= 0.3f ? 1 : 0);
    ASSERT_EQ(got, want) << "seed " << seed;
  }
}

TEST(ListExtension, MoveToFrontIgnoresIndicesOutsideOneToCount) {
  for (int index : {0, -1, 3, 7}) {
    std::vector<int> v = {1, 2, 3};
    ListExtension::MoveItemAtIndexToFront(v, index);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3})) << index;
  }
  std::vector<int> v = {1, 2, 3};
  // The index counts from zero, so 2 names the value 3; the items before it move back one place
  // and keep their order.
  ListExtension::MoveItemAtIndexToFront(v, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));
}

TEST(ListExtension, RandomPickersGiveDefaultsForEmptyListsAndSortOrders) {
  std::vector<int> empty;
  EXPECT_EQ(ListExtension::GetRandomItem(empty), 0);
  EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(empty), 0);
  // An empty list gives 0 here as well, so the result alone does not tell it from a removal at
  // index 0.
  EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(empty), 0);
  EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(empty, 5), 0);
  EXPECT_TRUE(empty.empty());

  std::vector<int> v = {4, 9, 1};
  // The three values differ and 7 is not among them, so the two counts prove that exactly the
  // returned item was replaced.
  int taken = ListExtension::GetAndReplaceRandomItem(v, 7);
  EXPECT_EQ(std::count(v.begin(), v.end(), 7), 1);
  EXPECT_EQ(std::count(v.begin(), v.end(), taken), 0);

  std::vector<float> s = {2, 5, 1};
  ListExtension::SortHighestToLowest(s);
  EXPECT_EQ(s, (std::vector<float>{5, 2, 1}));
  ListExtension::SortLowestToHighest(s);
  EXPECT_EQ(s, (std::vector<float>{1, 2, 5}));
  ListExtension::AddToFront(s, 9.0f);
  ListExtension::RemoveAtEnd(s);
  EXPECT_EQ(s, (std::vector<float>{9, 1, 2}));
}

}  // namespace
}  // namespace jk
