#pragma once
// Figures are what ./bench prints: one JSON object per line, {"name", "value", "unit"}.
// Benchmarks measure with their own clocks and report here; the last report of a name wins.
#include <cstdint>
#include <string>

namespace bench {

void Figure(const std::string& name, double value, const std::string& unit);

// Heap allocations counted by the replaced global allocator (AllocCounter.cpp).
std::uint64_t AllocationCount();

} // namespace bench
