#pragma once
// Working memory a C library frees and asks for again and again (SDL's list entries,
// FreeType's glyph bitmaps): freed blocks are kept by size class and handed out again, and new
// ones are carved from chunks taken from the heap now and then, so a call that frees one
// buffer and allocates the next makes no heap call once its sizes have been seen. Nothing is
// given back to the heap; blocks above the largest class go straight to malloc and free.
// Under AddressSanitizer every call goes straight to the system allocator, which checks it.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace jk {

class RecyclingAllocator {
 public:
  // `largest` is the biggest block kept for reuse (at most 64 KB); `chunk` what is taken
  // from the heap at a time for the classes.
  RecyclingAllocator(size_t largest, size_t chunk);
  RecyclingAllocator(const RecyclingAllocator&) = delete;
  RecyclingAllocator& operator=(const RecyclingAllocator&) = delete;

  // Null if the heap refuses; blocks are aligned as malloc aligns them.
  void* Allocate(size_t size);
  // As realloc: the contents up to the smaller size are kept; null leaves `block` as it was.
  void* Reallocate(void* block, size_t size);
  void Free(void* block);

  struct Counts {
    uint64_t heapChunks = 0;  // times the classes took more memory from the heap
    uint64_t served = 0;      // blocks handed out from the classes
  };
  Counts Read();

 private:
  struct Block;
  static constexpr size_t kLargestClass = 64 * 1024;
  // 16 to 64 bytes in steps of 16, then four classes per power of two up to 64 KB, so a
  // block wastes under a quarter.
  static constexpr int kClasses = 44;
  static int ClassOf(size_t size);
  static size_t ClassSize(int sizeClass);

  const size_t _largest, _chunk;
  std::mutex _mutex;  // the libraries allocate from their own threads too
  Block* _free[kClasses] = {};
  char* _next = nullptr;
  char* _end = nullptr;
  Counts _counts;
};

// Records the game makes and drops all through play (pictures, the renderer's kept copies),
// recycled in one allocator for the process; never destroyed, as records may outlive it.
RecyclingAllocator& RecycledRecords();

// A standard allocator over those records, for a container whose entries come and go.
template <class T>
struct Recycled {
  using value_type = T;
  Recycled() = default;
  template <class U>
  Recycled(const Recycled<U>&) {}  // NOLINT: converts as std::allocator does
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (void* block = RecycledRecords().Allocate(n * sizeof(T))) return static_cast<T*>(block);
    throw std::bad_alloc();
  }
  void deallocate(T* block, size_t) { RecycledRecords().Free(block); }
  template <class U>
  bool operator==(const Recycled<U>&) const { return true; }
};

}  // namespace jk
