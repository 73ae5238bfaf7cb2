#pragma once
// A C library's working memory (FreeType's glyph bitmaps and outlines) that it frees and asks
// for again and again: freed blocks are kept by size class and handed out again, and new ones
// are carved from chunks taken from the heap now and then, so a library call that frees one
// buffer and allocates the next makes no heap call once its sizes have been seen. Nothing is
// given back to the heap; blocks above the largest class go straight to malloc and free.
// Under AddressSanitizer every call goes straight to the system allocator, which checks it.
#include <cstddef>
#include <mutex>

namespace jk {

class RecyclingAllocator {
 public:
  RecyclingAllocator() = default;
  RecyclingAllocator(const RecyclingAllocator&) = delete;
  RecyclingAllocator& operator=(const RecyclingAllocator&) = delete;

  // Null if the heap refuses; blocks are aligned as malloc aligns them.
  void* Allocate(size_t size);
  // As realloc: the contents up to the smaller size are kept; null leaves `block` as it was.
  void* Reallocate(void* block, size_t size);
  void Free(void* block);

 private:
  struct Block;
  static constexpr size_t kLargest = 64 * 1024;
  static constexpr size_t kChunk = 64 * 1024;
  // Four classes per power of two from 16 bytes, so a block wastes under a quarter.
  static constexpr int kClasses = 4 * 12 + 1;
  static int ClassOf(size_t size);
  static size_t ClassSize(int sizeClass);

  std::mutex _mutex;  // FreeType may be driven from more than one thread
  Block* _free[kClasses] = {};
  char* _next = nullptr;
  char* _end = nullptr;
};

}  // namespace jk
