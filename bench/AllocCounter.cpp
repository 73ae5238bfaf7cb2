/*
 * Replaces the C allocation functions and global operator new and delete, counts requests and
 * requested bytes in atomics, and hands the work to glibc's __libc_ functions. The throwing forms
 * of operator new go through NewBlock and Counted to Count, while the C functions call Count
 * directly. Count updates the totals and then calls Record, which does nothing until RecordSites
 * turns it on. Record files the call stack in a fixed table under a spin lock, and PrintSites
 * stops recording before it sorts and symbolises that table. Frees are not tracked, so the totals
 * only grow and a caller measures by subtracting two readings.
 */
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

extern "C" {
// Calling these directly keeps the replacements below from calling themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {
std::atomic<uint64_t> g_count{0};
std::atomic<uint64_t> g_bytes{0};
std::atomic<uint64_t> g_newCount{0};
thread_local bool t_inNew = false;  // operator new counts itself; its malloc is not counted again
thread_local uint64_t t_count = 0;

// A fixed table, so recording a site never allocates itself.
constexpr int kDepth = 16;
constexpr int kSkip = 2;  // Record and operator new
constexpr size_t kSites = 2048;
// One distinct call stack. A depth of 0 marks a free slot; otherwise only the first depth entries
// of pc are meaningful.
struct Site {
  void* pc[kDepth];
  int depth = 0;
  uint64_t count = 0, bytes = 0;
};
Site g_sites[kSites];
std::atomic<bool> g_recording{false};
std::atomic_flag g_siteLock = ATOMIC_FLAG_INIT;
uint64_t g_lostSites = 0;
// Set while this thread is inside Record, so an allocation made by the stack walk cannot start
// another walk or wait on a lock its own thread holds.
thread_local bool t_walking = false;

void Record(std::size_t size) {
  if (!g_recording.load(std::memory_order_relaxed) || t_walking) return;
  t_walking = true;
  void* pc[kDepth + kSkip];
  // Asking for 18 frames leaves up to 16 after the skip. A walk that yields two or fewer leaves
  // nothing to file, and is not counted as lost either.
  int n = backtrace(pc, kDepth + kSkip) - kSkip;
  if (n > 0) {
    // The addresses are mixed in order, so the hash depends on the whole stack. It only picks the
    // first slot to try; the memcmp below decides whether two stacks are equal.
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<uintptr_t>(pc[kSkip + i])) * 1099511628211ull;
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {}
    bool placed = false;
    // Linear probing that wraps from slot 2047 to 0. Slots are never freed, so a known stack is
    // found before the first empty slot on its path.
    for (size_t k = 0; k < kSites && !placed; ++k) {
      Site& s = g_sites[(h + k) % kSites];
      // A newly claimed slot falls through to the comparison below, which then matches and counts
      // its first hit.
      if (s.depth == 0) {
        std::memcpy(s.pc, pc + kSkip, sizeof(void*) * static_cast<size_t>(n));
        s.depth = n;
      }
      if (s.depth == n && std::memcmp(s.pc, pc + kSkip, sizeof(void*) * static_cast<size_t>(n)) == 0) {
        ++s.count;
        s.bytes += size;
        placed = true;
      }
    }
    if (!placed) ++g_lostSites;
    g_siteLock.clear(std::memory_order_release);
  }
  t_walking = false;
}

void Count(std::size_t size) {
  g_count.fetch_add(1, std::memory_order_relaxed);
  ++t_count;
  g_bytes.fetch_add(size, std::memory_order_relaxed);
  Record(size);
}

// A null block throws before this request reaches the totals.
void* Counted(std::size_t size, void* p) {
  if (!p) throw std::bad_alloc();
  g_newCount.fetch_add(1, std::memory_order_relaxed);
  Count(size);
  return p;
}

// An align of 0 selects plain malloc. A zero size is raised to 1 for glibc, but Counted gets the
// original, so new of 0 bytes adds one allocation and no bytes.
void* NewBlock(std::size_t size, std::size_t align) {
  t_inNew = true;
  void* p = align ? __libc_memalign(align, size ? size : 1) : __libc_malloc(size ? size : 1);
  t_inNew = false;
  return Counted(size, p);
}
}  // namespace

// The C functions, for SDL, FreeType, the SVG rasteriser and C code of our own: counted, then
// handed to glibc's own allocator.
extern "C" void* malloc(size_t size) {
  if (!t_inNew) Count(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
  Count(n * size);
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
  // Adds the whole new size, not the growth: going from 100 to 150 bytes counts as one allocation
  // of 150 bytes.
  Count(size);
  return __libc_realloc(p, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" void* memalign(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
  Count(size);
  void* p = __libc_memalign(alignment, size);
  // Failure is reported through the return value, and the caller's pointer is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* operator new(std::size_t size) { return NewBlock(size, 0); }
void* operator new[](std::size_t size) { return NewBlock(size, 0); }
void* operator new(std::size_t size, std::align_val_t al) { return NewBlock(size, static_cast<size_t>(al)); }
void* operator new[](std::size_t size, std::align_val_t al) { return NewBlock(size, static_cast<size_t>(al)); }
// Stays apart from NewBlock because Counted throws on null; here null goes back to the caller
// uncounted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  t_inNew = true;
  void* p = __libc_malloc(size ? size : 1);
  t_inNew = false;
  if (p) {
    g_newCount.fetch_add(1, std::memory_order_relaxed);
    Count(size);
  }
  return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
// Plain and aligned blocks both come from glibc's allocator, so free releases either kind.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace jk::bench {
uint64_t AllocationCount() { return g_count.load(); }
uint64_t ThreadAllocationCount() { return t_count; }
uint64_t AllocatedBytes() { return g_bytes.load(); }
uint64_t NewCount() { return g_newCount.load(); }
double PeakResidentMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void RecordSites(bool on) {
  // The table is not cleared here, so a second recording adds to the first.
  if (on && !g_recording.load()) {
    // The first walk loads the unwinder, which allocates; do it before counting starts.
    void* warm[4];
    t_walking = true;
    backtrace(warm, 4);
    t_walking = false;
  }
  g_recording.store(on);
}

void PrintSites(std::FILE* out, int top) {
  // Recording must stop first: the vector and strings below allocate, and would add their own
  // stacks to the table being read.
  RecordSites(false);
  std::vector<const Site*> used;
  for (const Site& s : g_sites)
    if (s.depth) used.push_back(&s);
  if (used.empty()) return;
  std::sort(used.begin(), used.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
  if (g_lostSites) std::fprintf(out, "# %llu allocations had no room in the site table\n",
                                static_cast<unsigned long long>(g_lostSites));
  for (int i = 0; i < top && i < static_cast<int>(used.size()); ++i) {
    const Site& s = *used[static_cast<size_t>(i)];
    std::fprintf(out, "# site %d: %llu allocations, %llu bytes\n", i + 1, static_cast<unsigned long long>(s.count),
                 static_cast<unsigned long long>(s.bytes));
    for (int f = 0; f < s.depth; ++f) {
      Dl_info info{};
      std::string where = "?";
      // Subtracting the load base gives an offset within the object: address 0x5010 in one loaded
      // at 0x5000 becomes 0xf.
      if (dladdr(s.pc[f], &info) && info.dli_fname) {
        // A return address points past the call; one byte back names the calling line.
        uintptr_t offset = reinterpret_cast<uintptr_t>(s.pc[f]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(offset));
        std::string cmd = "addr2line -C -f -s -e '" + std::string(info.dli_fname) + "' " + hex;
        if (FILE* p = popen(cmd.c_str(), "r")) {
          char fn[512] = "", line[512] = "";
          // With -f, addr2line prints the function on one line and the file and line number on the
          // next; unless both arrive, the frame stays "?".
          if (std::fgets(fn, sizeof fn, p) && std::fgets(line, sizeof line, p)) {
            fn[std::strcspn(fn, "\n")] = 0;
            line[std::strcspn(line, "\n")] = 0;
            where = std::string(fn) + " " + line;
          }
          pclose(p);
        }
      }
      std::fprintf(out, "#   %s\n", where.c_str());
    }
  }
}
}  // namespace jk::bench
