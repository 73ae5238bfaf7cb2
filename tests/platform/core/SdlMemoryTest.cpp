// SDL's small blocks go back to a pool and come out again: what SDL stores in them must
// survive every way it asks for memory, and a block must never be handed out twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/SdlMemory.h"

namespace jk::testing {
namespace {

void Fill(void* p, size_t n, uint8_t seed) {
  for (size_t i = 0; i < n; ++i) static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(seed + i);
}
bool Holds(const void* p, size_t n, uint8_t seed) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<const uint8_t*>(p)[i] != static_cast<uint8_t>(seed + i)) return false;
  return true;
}

TEST(SdlMemoryTest, ReallocKeepsTheBytesAcrossEverySize) {
  // From a small block to a larger one, within one, to the heap and back down.
  const size_t steps[][2] = {{1, 16}, {16, 17}, {17, 100}, {100, 64}, {64, 256}, {256, 257},
                             {257, 5000}, {5000, 40}, {40, 8}, {8, 1 << 20}};
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << step[0] << " -> " << step[1] << " bytes");
    void* p = SdlMemory::Malloc(step[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << "aligned as malloc's blocks are";
    Fill(p, step[0], 7);
    void* q = SdlMemory::Realloc(p, step[1]);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 16, 0u);
    EXPECT_TRUE(Holds(q, std::min(step[0], step[1]), 7));
    Fill(q, step[1], 9);  // the whole of what was asked for is writable
    SdlMemory::Free(q);
  }
  void* fresh = SdlMemory::Realloc(nullptr, 24);  // realloc of nothing is a malloc
  ASSERT_NE(fresh, nullptr);
  SdlMemory::Free(fresh);
  SdlMemory::Free(nullptr);
}

TEST(SdlMemoryTest, CallocZeroesEvenARecycledBlockAndRefusesAnOverflowingCount) {
  void* dirty = SdlMemory::Malloc(48);
  std::memset(dirty, 0xAB, 48);
  SdlMemory::Free(dirty);
  auto* zeroed = static_cast<uint8_t*>(SdlMemory::Calloc(6, 8));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 48; ++i) ASSERT_EQ(zeroed[i], 0) << "byte " << i;
  SdlMemory::Free(zeroed);
  EXPECT_EQ(SdlMemory::Calloc(SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(SdlMemory::Malloc(SIZE_MAX - 4), nullptr);
}

TEST(SdlMemoryTest, BlocksLiveAtOnceAreDistinctAndFreedOnesAreServedAgain) {
  std::vector<void*> live;
  std::set<void*> seen;
  for (int i = 0; i < 3000; ++i) {  // past a chunk of every small size
    size_t n = static_cast<size_t>(1 + i % 300);
    void* p = SdlMemory::Malloc(n);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(seen.insert(p).second) << "block " << i << " handed out while still in use";
    Fill(p, n, static_cast<uint8_t>(i));
    live.push_back(p);
  }
  for (size_t i = 0; i < live.size(); ++i)
    ASSERT_TRUE(Holds(live[i], 1 + i % 300, static_cast<uint8_t>(i))) << "block " << i << " was overwritten";
  SdlMemory::Counts before = SdlMemory::Read();
  for (void* p : live) SdlMemory::Free(p);
  for (int i = 0; i < 3000; ++i) live[static_cast<size_t>(i)] = SdlMemory::Malloc(static_cast<size_t>(1 + i % 300));
  EXPECT_EQ(SdlMemory::Read().heapChunks, before.heapChunks) << "the same blocks again take nothing from the heap";
  for (void* p : live) SdlMemory::Free(p);
}

TEST(SdlMemoryTest, IsNotHandedToSdlOnceSdlHasAllocated) {
  // A block SDL took from the heap must go back there: the pool cannot come in later.
  char* copy = SDL_strdup("already allocated");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(SdlMemory::Install());
  SDL_free(copy);
}

}  // namespace
}  // namespace jk::testing
