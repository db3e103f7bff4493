// Replaces the global allocator of the benchmark program so figures can count heap allocations.
// With tracing on, it also remembers where allocations come from (call stacks, counted), so a
// figure that is off can name its sources: see MatchBench's CROPLINE_ALLOC_SITES.
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "Figures.h"
#include "engine/core/AllocationCounter.h"

namespace {
constexpr int kDepth = 14;
constexpr std::size_t kSites = 512;
struct Site {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    std::uint64_t count = 0;
};
// Fixed storage: recording must not allocate itself.
std::array<Site, kSites> g_sites;
std::size_t g_siteCount = 0;
bool g_tracing = false;
bool g_inTrace = false;

void Record() {
    if (!g_tracing || g_inTrace) return;
    g_inTrace = true;
    std::array<void*, kDepth + 2> frames{};
    int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    // Skip Record and operator new.
    int skip = std::min(depth, 2);
    Site probe;
    probe.depth = depth - skip;
    std::copy(frames.begin() + skip, frames.begin() + depth, probe.frames.begin());
    bool found = false;
    for (std::size_t i = 0; i < g_siteCount && !found; ++i) {
        Site& site = g_sites[i];
        if (site.depth == probe.depth && site.frames == probe.frames) {
            ++site.count;
            found = true;
        }
    }
    if (!found && g_siteCount < kSites) {
        probe.count = 1;
        g_sites[g_siteCount++] = probe;
    }
    g_inTrace = false;
}
} // namespace

std::uint64_t bench::AllocationCount() {
    return engine::AllocationCounter::Count();
}

void bench::TraceAllocations(bool on) {
    if (on && !g_tracing) { // loads the unwinder before it is needed
        void* frame = nullptr;
        backtrace(&frame, 1);
    }
    g_tracing = on;
    engine::AllocationCounter::SetHook(on ? &Record : nullptr);
}

void bench::PrintAllocationSites(std::FILE* out, std::size_t top) {
    bool was = g_tracing;
    g_tracing = false;
    std::sort(g_sites.begin(), g_sites.begin() + static_cast<std::ptrdiff_t>(g_siteCount),
              [](const Site& a, const Site& b) { return a.count > b.count; });
    for (std::size_t i = 0; i < std::min(top, g_siteCount); ++i) {
        std::fprintf(out, "--- %llu allocations from:\n", static_cast<unsigned long long>(g_sites[i].count));
        std::fflush(out);
        backtrace_symbols_fd(g_sites[i].frames.data(), g_sites[i].depth, fileno(out));
    }
    g_tracing = was;
}
