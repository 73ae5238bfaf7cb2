#pragma once
// Counts heap allocations of the whole process (global operator new and the C allocation
// functions are replaced in AllocCounter.cpp), so a benchmark can report allocations per frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace jk::bench {
// Every heap allocation: each form of operator new, and malloc, calloc, realloc and the
// aligned ones, from our code and from every library alike.
uint64_t AllocationCount();
uint64_t AllocatedBytes();
// The part of the count made by the calling thread alone, so a test can tell the main
// thread's allocations from those of a writer or audio thread working at the same time.
uint64_t ThreadAllocationCount();
// The part of the count made through operator new.
uint64_t NewCount();
// Peak resident set size of this process, in megabytes.
double PeakResidentMB();

// While on, every allocation's call stack is counted, so the frames that still allocate can
// be found. Costs a stack walk per allocation: never on while a figure is being timed.
void RecordSites(bool on);
// The `top` most frequent stacks, symbolised with addr2line; prints nothing if none.
void PrintSites(std::FILE* out, int top);
}  // namespace jk::bench
