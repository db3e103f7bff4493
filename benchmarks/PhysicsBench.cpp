// Cost of one fixed physics step with ten moving triggers over fields of 10,000 and 200,000 static grid
// triggers, and its heap allocations in steady state (the global allocator's and Bullet's own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Figures.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

struct Listener : Component {
    using Component::Component;
    long contacts = 0;
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
    void OnTriggerExit(Collider&) override { ++contacts; }
};

struct Field {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("bench");
    std::vector<Rigidbody*> movers;
    float step = 0.02f;
    double clock = 0;

    explicit Field(int plants) {
        // Plants 0.6 m apart on a square centred on the origin: the density stays, the field grows.
        auto& field = scene->CreateGameObject("field");
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(plants))));
        const float spacing = 0.6f, half = 0.5f * spacing * static_cast<float>(side);
        for (int i = 0; i < plants; ++i) {
            auto& plant = scene->CreateGameObject("plant", &field.transform());
            plant.transform().SetLocalPosition({spacing * static_cast<float>(i % side) - half, 0.3f,
                                                spacing * static_cast<float>(i / side) - half});
            auto& c = plant.AddComponent<SphereCollider>();
            c.SetRadius(0.25f);
            c.SetIsTrigger(true);
            c.SetStaticGrid(true);
            plant.AddComponent<Listener>();
        }
        for (int i = 0; i < 10; ++i) {
            auto& root = scene->CreateGameObject("mover");
            auto& body = root.AddComponent<Rigidbody>();
            body.SetIsKinematic(true);
            root.AddComponent<Listener>();
            auto& reel = scene->CreateGameObject("reel", &root.transform());
            reel.transform().SetLocalPosition({0, 0.5f, 1.5f});
            auto& box = reel.AddComponent<BoxCollider>();
            box.SetSize({3.0f, 1.0f, 1.5f});
            box.SetIsTrigger(true);
            movers.push_back(&body);
        }
    }

    // Ten vehicles on circles of 6 to 24 m around the centre, 8 m/s.
    void Step() {
        clock += step;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            float radius = 6.0f + 2.0f * static_cast<float>(i);
            float angle = static_cast<float>(clock) * 8.0f / radius + static_cast<float>(i);
            Vector3 at{radius * std::cos(angle), 0, radius * std::sin(angle)};
            Vector3 heading{-std::sin(angle), 0, std::cos(angle)};
            movers[i]->MovePosition(at);
            movers[i]->MoveRotation(math::LookRotation(heading));
        }
        Physics::Simulate(step);
    }
};

struct Measured {
    double stepUs;
    double allocationsPerStep;
};

Measured MeasureField(int plants) {
    Physics::Reset();
    Field field(plants);
    for (int i = 0; i < 300; ++i) field.Step(); // grid built, pair tables and Bullet pools at full size
    // The quickest of several batches keeps a busy machine's hiccups out of the figure.
    const int batchSteps = 400, batchCount = 7;
    std::vector<double> batches;
    batches.reserve(batchCount);
    std::uint64_t allocs0 = bench::AllocationCount();
    for (int b = 0; b < batchCount; ++b) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batchSteps; ++i) field.Step();
        auto t1 = std::chrono::steady_clock::now();
        batches.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / batchSteps);
    }
    std::uint64_t allocs = bench::AllocationCount() - allocs0;
    std::sort(batches.begin(), batches.end());
    return {batches.front(), static_cast<double>(allocs) / (batchSteps * batchCount)};
}

void BM_PhysicsStep(benchmark::State& state) {
    Measured small{1e30, 0}, large{1e30, 0};
    for (auto _ : state) {
        // Alternating rounds, so a burst of load elsewhere does not land on one field only.
        for (int round = 0; round < 2; ++round) {
            Measured s = MeasureField(10000), l = MeasureField(200000);
            small = {std::min(small.stepUs, s.stepUs),
                     std::max(small.allocationsPerStep, s.allocationsPerStep)};
            large = {std::min(large.stepUs, l.stepUs),
                     std::max(large.allocationsPerStep, l.allocationsPerStep)};
        }
    }
    bench::Figure("physics.step_us_10k", small.stepUs, "us");
    bench::Figure("physics.step_us_200k", large.stepUs, "us");
    bench::Figure("physics.step_ratio_200k_vs_10k", large.stepUs / small.stepUs, "ratio");
    bench::Figure("physics.alloc_per_step", std::max(small.allocationsPerStep, large.allocationsPerStep),
                  "allocations");
    Physics::Reset();
}
BENCHMARK(BM_PhysicsStep)->Iterations(1);

} // namespace
