/*
 * Serves memory blocks from free lists, one per size class, and carves new ones from larger chunks
 * when a list is empty. A 16-byte header in front of the data records the class, so Free and
 * Reallocate need only the pointer to find where a block belongs. The mutex guards the lists, the
 * current chunk and the counts; blocks above the largest class touch none of these and go to the
 * heap without it.
 */
#include "platform/core/RecyclingAllocator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define JK_SYSTEM_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call if it
// shared a line with the defined check.
#define JK_SYSTEM_ALLOCATOR 1
#endif
#endif

namespace jk {

// Sits before every block handed out, 16 bytes on any machine so that the block keeps the
// alignment malloc gives; while the block is free its first bytes link it into its class's list.
struct alignas(16) RecyclingAllocator::Block {
  static constexpr int kLarge = -1;
  static constexpr uint32_t kMagic = 0x4A4B4D45u;
  int sizeClass;
  uint32_t magic;
  size_t size;  // of a large block, which has no class
  void* Data() { return this + 1; }
  static Block* Of(void* data) {
    Block* block = static_cast<Block*>(data) - 1;
    assert(block->magic == kMagic && "a block that did not come from this allocator");
    return block;
  }
  // The link lies in the data, not the header, so class and magic survive while the block is free.
  // The smallest class has 16 bytes, enough for a pointer.
  Block*& Next() { return *static_cast<Block**>(Data()); }
};

// Capping largest at 64 KB keeps ClassOf within the 44 lists: 65536 maps to class 43, the last.
RecyclingAllocator::RecyclingAllocator(size_t largest, size_t chunk)
    : _largest(std::min(largest, kLargestClass)), _chunk(chunk) {}

// Every class is a multiple of 16, so blocks carved one after another stay aligned.
int RecyclingAllocator::ClassOf(size_t size) {
  // Subtracting one below makes an exact class size land in its own class. For 100, s = 99, e = 6
  // and m = 2, giving class 6, which holds 112 bytes; 128 gives class 7 and 129 class 8.
  if (size <= 64) return size == 0 ? 0 : static_cast<int>((size + 15) / 16 - 1);
  size_t s = size - 1;
  int e = std::bit_width(s) - 1;
  int m = static_cast<int>(s >> (e - 2)) - 4;
  return 4 + (e - 6) * 4 + m;
}

// Inverse of ClassOf: returns the upper limit of the class. Class 6 has e = 6 and m = 2, so 64 + 3
// * 16 = 112. The two must change together, or blocks end up smaller than requested.
size_t RecyclingAllocator::ClassSize(int sizeClass) {
  if (sizeClass < 4) return 16 * static_cast<size_t>(sizeClass + 1);
  int j = sizeClass - 4, e = 6 + j / 4, m = j % 4;
  return (size_t{1} << e) + static_cast<size_t>(m + 1) * (size_t{1} << (e - 2));
}

void* RecyclingAllocator::Allocate(size_t size) {
  // Without this check the header could make the sum overflow and malloc return far too small a
  // block.
  if (size > SIZE_MAX - sizeof(Block)) return nullptr;
#ifdef JK_SYSTEM_ALLOCATOR
  return std::malloc(size);
#else
  static_assert(sizeof(Block) == 16 && alignof(std::max_align_t) <= 16);
  if (size > _largest) {
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!block) return nullptr;
    block->sizeClass = Block::kLarge;
    block->magic = Block::kMagic;
    block->size = size;
    return block->Data();
  }
  int sizeClass = ClassOf(size);
  std::lock_guard lock(_mutex);
  ++_counts.served;
  // A recycled block still carries its class and magic, so only the list head changes.
  if (Block* block = _free[sizeClass]) {
    _free[sizeClass] = block->Next();
    return block->Data();
  }
  size_t whole = sizeof(Block) + ClassSize(sizeClass);
  char* at = nullptr;
  if (whole > _chunk / 4) {  // a chunk of its own, kept for its class like any other
    at = static_cast<char*>(std::malloc(whole));
    if (!at) return nullptr;
    ++_counts.heapChunks;
  } else {
    if (static_cast<size_t>(_end - _next) < whole) {
      char* chunk = static_cast<char*>(std::malloc(_chunk));
      if (!chunk) return nullptr;
      ++_counts.heapChunks;
      // What is left of the last chunk goes to the classes it fits rather than to waste.
      for (int c = ClassOf(_largest); c >= 0; --c)
        while (static_cast<size_t>(_end - _next) >= sizeof(Block) + ClassSize(c)) {
          // Classes are tried from the largest down. With 112 bytes left, one block of class 5
          // fits exactly: 96 bytes and its header. A rest under 32 bytes fits no class.
          auto* spare = reinterpret_cast<Block*>(_next);
          spare->sizeClass = c;
          spare->magic = Block::kMagic;
          spare->Next() = _free[c];
          _free[c] = spare;
          _next += sizeof(Block) + ClassSize(c);
        }
      _next = chunk;
      _end = chunk + _chunk;
    }
    at = _next;
    _next += whole;
  }
  auto* block = reinterpret_cast<Block*>(at);
  block->sizeClass = sizeClass;
  block->magic = Block::kMagic;
  return block->Data();
#endif
}

void* RecyclingAllocator::Reallocate(void* data, size_t size) {
  if (size > SIZE_MAX - sizeof(Block)) return nullptr;
#ifdef JK_SYSTEM_ALLOCATOR
  return std::realloc(data, size);
#else
  if (!data) return Allocate(size);
  if (size == 0) {
    Free(data);
    return nullptr;
  }
  Block* block = Block::Of(data);
  size_t has = block->sizeClass == Block::kLarge ? block->size : ClassSize(block->sizeClass);
  if (block->sizeClass == Block::kLarge && size > _largest) {
    // realloc carries the header along, so class and magic stay valid and only the size needs
    // updating. On failure the old block is untouched.
    auto* grown = static_cast<Block*>(std::realloc(block, sizeof(Block) + size));
    if (!grown) return nullptr;
    grown->size = size;
    return grown->Data();
  }
  // A class block is never moved to shrink; it already has room up to its class size.
  if (block->sizeClass != Block::kLarge && size <= has) return data;
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  // The smaller size bounds the copy, since a large block may also shrink into a class here.
  std::memcpy(moved, data, std::min(has, size));
  Free(data);
  return moved;
#endif
}

void RecyclingAllocator::Free(void* data) {
#ifdef JK_SYSTEM_ALLOCATOR
  std::free(data);
#else
  if (!data) return;
  Block* block = Block::Of(data);
  if (block->sizeClass == Block::kLarge) {
    std::free(block);
    return;
  }
  std::lock_guard lock(_mutex);
  block->Next() = _free[block->sizeClass];
  _free[block->sizeClass] = block;
#endif
}

RecyclingAllocator& RecycledRecords() {
  // Allocated with new and never deleted, so static destructors can still free records at exit.
  static auto* records = new RecyclingAllocator(1024, 16 * 1024);
  return *records;
}

RecyclingAllocator::Counts RecyclingAllocator::Read() {
  std::lock_guard lock(_mutex);
  return _counts;
}

}  // namespace jk
