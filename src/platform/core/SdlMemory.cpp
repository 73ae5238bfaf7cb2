#include "platform/core/SdlMemory.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/core/RecyclingAllocator.h"

namespace jk {
namespace {

// Never destroyed: SDL frees its last blocks after static destructors have run. Blocks up to
// 64 KB are kept, taken from the heap 64 KB at a time: SDL keeps a few small ones per picture,
// the pixels of a sprite's copy at a size are a few KB, and a round of play makes and drops
// such pictures by the hundred.
RecyclingAllocator& Shared() {
  static auto* pool = new RecyclingAllocator(64 * 1024, 64 * 1024);
  return *pool;
}

std::atomic<bool> g_installed{false};

}  // namespace

void* SdlMemory::Malloc(size_t size) { return Shared().Allocate(size); }

void* SdlMemory::Calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = Malloc(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

void* SdlMemory::Realloc(void* block, size_t size) { return Shared().Reallocate(block, size); }

void SdlMemory::Free(void* block) { Shared().Free(block); }

bool SdlMemory::Install() {
  if (g_installed.load()) return false;
  if (SDL_GetNumAllocations() != 0) return false;
  if (SDL_SetMemoryFunctions(&SdlMemory::Malloc, &SdlMemory::Calloc, &SdlMemory::Realloc, &SdlMemory::Free) != 0)
    return false;
  g_installed = true;
  return true;
}

bool SdlMemory::Installed() { return g_installed.load(); }

SdlMemory::Counts SdlMemory::Read() {
  RecyclingAllocator::Counts counts = Shared().Read();
  return {counts.heapChunks, counts.served};
}

}  // namespace jk
