#pragma once

#include <cstddef>
#include <cstdint>

namespace jk {

// SDL's own allocations up to 64 KB, taken from blocks it gave back.
// SDL's software renderer frees and allocates a 16-byte list entry each time a picture switches
// between faded and full strength, or scaled and unscaled: a pop-up fading out does it every
// life. Recycling SDL's blocks keeps drawing off the heap once a round has been played.
class SdlMemory {
 public:
  // Hands SDL the recycling allocator. Only before SDL has allocated anything, since a block
  // must go back to the allocator it came from; later calls change nothing and return false.
  // In sanitizer builds the allocator hands every call to the system's, so SDL's blocks stay
  // checked.
  static bool Install();
  static bool Installed();

  struct Counts {
    uint64_t heapChunks = 0;  // times the pool took more blocks from the heap
    uint64_t served = 0;      // blocks handed to SDL from the pool
  };
  static Counts Read();

  // The allocator itself, reachable for tests without handing it to SDL.
  static void* Malloc(size_t size);
  static void* Calloc(size_t count, size_t size);
  static void* Realloc(void* block, size_t size);
  static void Free(void* block);
};

}  // namespace jk
