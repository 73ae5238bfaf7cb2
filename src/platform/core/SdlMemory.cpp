#include "platform/core/SdlMemory.h"

#include <SDL.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace jk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepOnHeap = true;
#else
constexpr bool kKeepOnHeap = false;
#endif

// A header in front of every block says where it goes back to; 16 bytes keep the block
// aligned as malloc's are.
constexpr size_t kHeader = 16;
constexpr size_t kClassBytes[] = {16, 32, 64, 128, 256};
constexpr int kClasses = static_cast<int>(sizeof(kClassBytes) / sizeof(kClassBytes[0]));
constexpr uint32_t kLarge = 0xFFu;
constexpr size_t kChunkBytes = 16 * 1024;
constexpr uint32_t kMagic = 0x4A4B4D45u;

struct Header {
  uint32_t sizeClass;
  uint32_t magic;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;  // SDL allocates from its audio and event threads too
  FreeBlock* free[kClasses] = {};
  uint64_t heapChunks = 0, served = 0;
};

// Never destroyed: SDL frees its last blocks after static destructors have run.
Pool& Shared() {
  static Pool* pool = new Pool;
  return *pool;
}

std::atomic<bool> g_installed{false};

int ClassFor(size_t size) {
  for (int i = 0; i < kClasses; ++i)
    if (size <= kClassBytes[i]) return i;
  return -1;
}

Header* HeaderOf(void* block) {
  Header* h = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
  assert(h->magic == kMagic && "a block SDL did not get from this allocator");
  return h;
}

void* Tag(void* raw, uint32_t sizeClass) {
  if (!raw) return nullptr;
  Header* h = static_cast<Header*>(raw);
  h->sizeClass = sizeClass;
  h->magic = kMagic;
  return static_cast<unsigned char*>(raw) + kHeader;
}

}  // namespace

void* SdlMemory::Malloc(size_t size) {
  if (size > SIZE_MAX - kHeader) return nullptr;
  int c = ClassFor(size);
  if (c < 0) return Tag(std::malloc(kHeader + size), kLarge);
  Pool& pool = Shared();
  std::lock_guard<std::mutex> hold(pool.lock);
  if (!pool.free[c]) {
    // Blocks come from the heap 16 KB at a time: SDL keeps a few of them per picture, and
    // a round of play makes pictures by the hundred.
    const size_t block = kHeader + kClassBytes[c], count = kChunkBytes / block;
    auto* chunk = static_cast<unsigned char*>(std::malloc(block * count));
    if (!chunk) return nullptr;
    ++pool.heapChunks;
    for (size_t i = count; i-- > 0;) {
      FreeBlock* b = static_cast<FreeBlock*>(Tag(chunk + i * block, static_cast<uint32_t>(c)));
      b->next = pool.free[c];
      pool.free[c] = b;
    }
  }
  ++pool.served;
  FreeBlock* b = pool.free[c];
  pool.free[c] = b->next;
  return b;  // its header still names its class
}

void* SdlMemory::Calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = Malloc(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

void* SdlMemory::Realloc(void* block, size_t size) {
  if (!block) return Malloc(size);
  Header* h = HeaderOf(block);
  if (h->sizeClass == kLarge) {
    if (size > SIZE_MAX - kHeader) return nullptr;
    return Tag(std::realloc(h, kHeader + size), kLarge);
  }
  size_t have = kClassBytes[h->sizeClass];
  if (size <= have) return block;
  void* bigger = Malloc(size);
  if (!bigger) return nullptr;  // the old block stays valid, as realloc promises
  std::memcpy(bigger, block, have);
  Free(block);
  return bigger;
}

void SdlMemory::Free(void* block) {
  if (!block) return;
  Header* h = HeaderOf(block);
  if (h->sizeClass == kLarge) {
    std::free(h);
    return;
  }
  Pool& pool = Shared();
  std::lock_guard<std::mutex> hold(pool.lock);
  FreeBlock* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[h->sizeClass];
  pool.free[h->sizeClass] = b;
}

bool SdlMemory::Install() {
  if (kKeepOnHeap || g_installed.load()) return false;
  if (SDL_GetNumAllocations() != 0) return false;
  if (SDL_SetMemoryFunctions(&SdlMemory::Malloc, &SdlMemory::Calloc, &SdlMemory::Realloc, &SdlMemory::Free) != 0)
    return false;
  g_installed = true;
  return true;
}

bool SdlMemory::Installed() { return g_installed.load(); }

SdlMemory::Counts SdlMemory::Read() {
  Pool& pool = Shared();
  std::lock_guard<std::mutex> hold(pool.lock);
  return {pool.heapChunks, pool.served};
}

}  // namespace jk
