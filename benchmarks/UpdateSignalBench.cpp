// Figures of the update loop and the signals: time per element of a pass, time per firing, and heap
// allocations of both in steady state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Figures.h"
#include "engine/core/Time.h"
#include "game/framework/Signal.h"
#include "game/framework/UpdateSystem.h"

namespace {

// Does a single addition per call, so the measured pass is mostly iteration and call overhead.
struct Counter : game::IUpdatable {
    float total = 0;
    void OnSystemUpdate(float dt) override { total += dt; }
};

void BM_UpdatePass(benchmark::State& state) {
    game::UpdateSystem::ResetForTests();
    engine::Time::frameDeltaTime = 1.0f / 60;
    // Sized once: the update system is handed pointers into this storage, so the vector must not
    // grow afterwards.
    std::vector<Counter> elements(10000);
    for (auto& e : elements) game::UpdateSystem::StartUpdate(&e);
    game::UpdateSystem::UpdatePass(); // apply the buffers once: steady state from here
    std::uint64_t passes = 0;
    std::uint64_t allocsBefore = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game::UpdateSystem::UpdatePass();
        ++passes;
    }
    auto t1 = std::chrono::steady_clock::now();
    std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
    double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    // Total time over passes, then over elements; the 10000 must match the vector's size. For
    // example, 12,000,000 ns over 600 passes is 20,000 ns a pass, or 2 ns per element.
    bench::Figure("update.pass_ns_per_element", ns / static_cast<double>(passes) / 10000.0, "ns");
    bench::Figure("alloc.update_pass", static_cast<double>(allocs) / static_cast<double>(passes),
                  "allocations");
    benchmark::DoNotOptimize(elements[0].total);
    // Reset while the elements still exist, because the system was given their addresses.
    game::UpdateSystem::ResetForTests();
}
BENCHMARK(BM_UpdatePass)->MinTime(0.5);

void BM_SignalFire(benchmark::State& state) {
    game::Signal<int, float> signal("bench");
    long sum = 0;
    std::vector<engine::Disposable> subs;
    // Ten subscribers share each firing, so the reported time covers all ten calls and is not
    // divided per subscriber.
    for (int i = 0; i < 10; ++i)
        subs.push_back(signal.Subscribe([&sum](const game::NonAllocTuple<int, float>& v) { sum += v.X1; }));
    // Fired once before counting starts, so allocations made only by a first firing stay out of
    // the figure.
    signal.Fire(1, 1.0f);
    std::uint64_t fires = 0;
    std::uint64_t allocsBefore = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        signal.Fire(1, 2.0f);
        ++fires;
    }
    auto t1 = std::chrono::steady_clock::now();
    std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
    bench::Figure("signal.fire_ns", std::chrono::duration<double, std::nano>(t1 - t0).count() / fires, "ns");
    bench::Figure("alloc.signal_fire", static_cast<double>(allocs) / static_cast<double>(fires),
                  "allocations");
    // Keeps the sum observable, so the compiler cannot discard the subscribers' additions.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalFire)->MinTime(0.5);

} // namespace
