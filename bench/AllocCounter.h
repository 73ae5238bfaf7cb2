#pragma once
// Counts heap allocations of the whole process (global operator new is replaced in
// AllocCounter.cpp), so a benchmark can report allocations per frame.
#include <cstddef>
#include <cstdint>

namespace jk::bench {
uint64_t AllocationCount();
uint64_t AllocatedBytes();
// Peak resident set size of this process, in megabytes.
double PeakResidentMB();
}  // namespace jk::bench
