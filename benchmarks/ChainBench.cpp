// Figures of the truck chain: time to record the trail anchor and lay out a chain of 50 trucks
// along the recorded path (one frame's truck work), per truck, and the heap allocations of that and
// of a harvester's whole frame once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Figures.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/tween/Tween.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/ProcessState.h"
#include "game/content/TestField.h"
#include "game/content/TruckTemplate.h"
#include "game/field/BoundsManager.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/records/GameConfigManage.h"
#include "game/records/GameLayers.h"
#include "game/records/PlantData.h"

namespace {

constexpr int kTrucks = 50;

// The process-wide state a harvester touches, fresh for a benchmark and put back after it (the
// scene it builds is gone by then, so the physics world can go too).
struct CleanState {
    CleanState() { game::ProcessState::ResetForScene(); }
    ~CleanState() {
        game::ProcessState::ResetForScene();
        engine::Physics::Reset();
    }
    CleanState(const CleanState&) = delete;
    CleanState& operator=(const CleanState&) = delete;
};

void BM_ChainLayout(benchmark::State& state) {
    const CleanState clean;
    {
        engine::Scene scene("bench");
        game::GameLayers::Define();
        scene.CreateGameObject("Config").AddComponent<game::GameConfigManage>();
        scene.CreateGameObject("Pooler").AddComponent<game::GenericPooler>();
        game::PlantData kind("wheat");
        kind._cartProp = "bench/prop"; // not registered: the trucks carry no prop
        const engine::Prefab& truck = game::TruckTemplate::Register(game::TruckTemplate::Settings{}, {&kind});

        auto& root = scene.CreateGameObject("Harvester");
        root.SetActive(false);
        game::HarvesterTemplate::Build(root, game::HarvesterTemplate::Settings{}, &truck, false);
        root.SetActive(true);
        auto& harvester = *root.GetComponent<game::HarvesterMachine>();
        engine::Log::SetEnabled(false); // the missing cargo prop warns once per truck
        for (int i = 0; i < kTrucks; ++i) harvester.SpawnTrail(&kind);
        engine::Log::SetEnabled(true);
        engine::Tween::Reset();

        // Around a circle of 40 m at half a metre a frame.
        float angle = 0;
        auto step = [&] {
            angle += 0.5f / 40.0f;
            harvester.transform().SetPositionAndRotation(
                {40 * std::cos(angle), 0, 40 * std::sin(angle)},
                engine::math::Euler(0, -angle * engine::math::Rad2Deg, 0));
            harvester.UpdateTrucks();
        };
        for (int i = 0; i < 2000; ++i) step(); // the path spans the whole chain, every list at full size

        std::uint64_t runs = 0;
        const std::uint64_t allocsBefore = bench::AllocationCount();
        double best = 1e30;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 100; ++i) step();
            const auto t1 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / 100);
            runs += 100;
        }
        const std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
        bench::Figure("chain.layout_ns_per_truck", best / kTrucks, "ns");
        bench::Figure("alloc.chain_layout", static_cast<double>(allocs) / static_cast<double>(runs),
                      "allocations");
    }
}
BENCHMARK(BM_ChainLayout)->MinTime(0.5);

// A whole frame of a harvester with 20 trucks on the test field: drive, bounds, walls, layout,
// steering and the wall look-ahead. Only its allocations are reported.
void BM_HarvesterFrame(benchmark::State& state) {
    const CleanState clean;
    {
        engine::Scene scene("bench");
        auto& config = scene.CreateGameObject("Config").AddComponent<game::GameConfigManage>();
        config.config.Controls.MinSpeed = config.config.Controls.MaxSpeed = 20;
        scene.CreateGameObject("Pooler").AddComponent<game::GenericPooler>();
        game::TestField field = game::TestField::Build(scene);
        game::PlantData kind("wheat");
        const engine::Prefab& truck = game::TruckTemplate::Register(game::TruckTemplate::Settings{}, {&kind});
        auto& root = scene.CreateGameObject("Harvester");
        root.SetActive(false);
        game::HarvesterTemplate::Build(root, game::HarvesterTemplate::Load(), &truck, false);
        root.SetActive(true);
        auto& harvester = *root.GetComponent<game::HarvesterMachine>();
        harvester.m_FieldBounds = field.bounds;
        harvester.SetSpawnPoint(field.spawnB);
        harvester.Run();
        engine::Log::SetEnabled(false);
        for (int i = 0; i < 20; ++i) harvester.SpawnTrail(&kind);
        engine::Log::SetEnabled(true);
        engine::Physics::SyncTransforms();
        engine::Time::deltaTime = 1.0f / 60;
        auto frame = [&] {
            harvester.FrameStep(1.0f / 60);
            harvester.WillHitBounds();
        };
        for (int i = 0; i < 3000; ++i) frame(); // round the field a few times: every list at full size

        std::uint64_t runs = 0;
        const std::uint64_t allocsBefore = bench::AllocationCount();
        for (auto _ : state) {
            frame();
            ++runs;
        }
        const std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
        bench::Figure("alloc.harvester_frame", static_cast<double>(allocs) / static_cast<double>(runs),
                      "allocations");
        engine::Time::deltaTime = 0;
    }
}
BENCHMARK(BM_HarvesterFrame)->MinTime(0.3);

} // namespace
