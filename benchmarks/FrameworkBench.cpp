// Figures of the component lookup and the text cache: time per cached answer, and heap allocations
// of both once every answer is cached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Figures.h"
#include "engine/core/Core.h"
#include "game/framework/ComponentLookup.h"
#include "game/framework/StringCache.h"

namespace {

struct Part : engine::Component {
    using Component::Component;
};

// Google Benchmark may call a benchmark several times with growing iteration counts to reach
// MinTime, and each call reports here, so the figures kept are those of the final call. Callers
// fill their cache first, as anything `body` allocates is counted.
template <class F>
void Measure(benchmark::State& state, const char* timeName, const char* allocName, F&& body) {
    std::uint64_t runs = 0;
    // Both counter reads sit outside the two clock reads, and the second comes before Figure,
    // whose string arguments may allocate.
    std::uint64_t allocsBefore = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        ++runs;
    }
    auto t1 = std::chrono::steady_clock::now();
    std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
    bench::Figure(timeName, std::chrono::duration<double, std::nano>(t1 - t0).count() / runs, "ns");
    bench::Figure(allocName, static_cast<double>(allocs) / static_cast<double>(runs), "allocations");
}

void BM_ComponentLookupHit(benchmark::State& state) {
    game::ComponentLookup::ClearCache();
    engine::Scene scene("bench");
    std::vector<engine::GameObject*> trucks;
    for (int i = 0; i < 1000; ++i) {
        auto& truck = scene.CreateGameObject("truck");
        truck.AddComponent<Part>();
        // `trucks` holds the child bodies: the lookup starts from a body, while the Part sits on
        // its parent.
        trucks.push_back(&scene.CreateGameObject("body", &truck.transform()));
    }
    // One lookup per body fills the cache, so the timed loop only repeats earlier questions.
    for (auto* body : trucks) game::ComponentLookup::GetPhysRef<Part>(body->transform());
    std::size_t i = 0;
    Measure(state, "lookup.phys_ref_hit_ns", "alloc.lookup_phys_ref_hit", [&] {
        benchmark::DoNotOptimize(game::ComponentLookup::GetPhysRef<Part>(trucks[i]->transform()));
        i = (i + 1) % trucks.size();
    });
    // The cache is static and outlives the local scene, so it is emptied while the scene's objects
    // still exist.
    game::ComponentLookup::ClearCache();
}
BENCHMARK(BM_ComponentLookupHit)->MinTime(0.5);

void BM_StringCacheHit(benchmark::State& state) {
    game::StringCache::PurgeCache();
    for (int v = 0; v < 1000; ++v) {
        game::StringCache::CachedString(v);
        // The timed loop computes the same v / 10.0 (0.0 to 99.9), so it asks for bit-identical
        // doubles.
        game::StringCache::GetPercentageString(v / 10.0);
    }
    int v = 0;
    // Each run asks for two strings, so both figures are per pair of lookups.
    Measure(state, "text.cached_string_hit_ns", "alloc.cached_string_hit", [&] {
        benchmark::DoNotOptimize(&game::StringCache::CachedString(v));
        benchmark::DoNotOptimize(&game::StringCache::GetPercentageString(v / 10.0));
        v = (v + 1) % 1000;
    });
    game::StringCache::PurgeCache();
}
BENCHMARK(BM_StringCacheHit)->MinTime(0.5);

} // namespace
