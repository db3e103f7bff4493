#pragma once
// Figures are what ./bench prints: one JSON object per line, {"name", "value", "unit"}.
// Benchmarks measure with their own clocks and report here; the last report of a name wins.
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

void Figure(const std::string& name, double value, const std::string& unit);

// Heap allocations counted by the replaced global allocator (AllocCounter.cpp). The physics world
// routes Bullet's own allocations to operator new when its recycled blocks run out, so they count too.
std::uint64_t AllocationCount();
// While on, allocations are also counted by call stack; PrintAllocationSites lists the busiest.
void TraceAllocations(bool on);
void PrintAllocationSites(std::FILE* out, std::size_t top);

} // namespace bench
