// Blocks a library grows and shrinks keep their contents and malloc's alignment, whichever
// size class (or none, above the largest) they move through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/RecyclingAllocator.h"

namespace jk::testing {
namespace {

bool HoldsPattern(const void* block, size_t size, uint8_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != static_cast<uint8_t>(seed + i * 7)) return false;
  return true;
}
void FillPattern(void* block, size_t size, uint8_t seed) {
  auto* bytes = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

TEST(RecyclingAllocatorTest, ReallocatedBlocksKeepTheirContentsAcrossClasses) {
  RecyclingAllocator heap(64 * 1024, 64 * 1024);
  // Each step reallocates the block to the next size: within a class, into the next, past
  // the largest class, back down from a large block, and shrinking.
  std::vector<size_t> steps[] = {
      {1, 16, 17, 64, 65, 80, 81, 1000, 4096, 4097},
      {60000, 65536, 65537, 200000, 70000, 300},
      {5000, 100, 7},
  };
  for (const auto& sizes : steps) {
    void* block = nullptr;
    size_t kept = 0;
    uint8_t seed = 0;
    for (size_t size : sizes) {
      SCOPED_TRACE(::testing::Message() << kept << " -> " << size << " bytes");
      block = heap.Reallocate(block, size);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
      EXPECT_TRUE(HoldsPattern(block, std::min(kept, size), seed)) << "what the block held before is kept";
      FillPattern(block, size, ++seed);
      kept = size;
    }
    heap.Free(block);
  }
  heap.Free(nullptr);
}

// Blocks alive at once never overlap, however their classes were carved and handed back.
TEST(RecyclingAllocatorTest, LiveBlocksNeverShareBytes) {
  RecyclingAllocator heap(64 * 1024, 64 * 1024);
  struct Live {
    void* block;
    size_t size;
    uint8_t seed;
  };
  std::vector<Live> live;
  for (size_t round = 0; round < 3; ++round) {
    for (size_t i = 0; i < 400; ++i) {
      size_t size = 1 + (i * 2654435761u + round) % 20000;
      Live l{heap.Allocate(size), size, static_cast<uint8_t>(i + round)};
      ASSERT_NE(l.block, nullptr);
      FillPattern(l.block, l.size, l.seed);
      live.push_back(l);
    }
    for (const Live& l : live) ASSERT_TRUE(HoldsPattern(l.block, l.size, l.seed)) << l.size << " bytes";
    // Every other block goes back, to be handed out again next round.
    std::vector<Live> kept;
    for (size_t i = 0; i < live.size(); ++i)
      if (i % 2) kept.push_back(live[i]);
      else heap.Free(live[i].block);
    live.swap(kept);
  }
  for (const Live& l : live) heap.Free(l.block);
}

}  // namespace
}  // namespace jk::testing
