// Figures of a busy match frame: the game scene with its looks on a mid-sized field, forty seconds
// into a seeded match, harvesters with chains of trucks on screen. render.draw_calls_match should
// stay at or under 150 (every draw call, the shadow pass's included), render.triangles_match at or
// under 80,000, and render.game_cpu_us_match (the game's own CPU to build and submit a frame, its GL
// calls counted but not executed) at or under 500.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Figures.h"
#include "NullGL.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Render.h"
#include "game/content/GameScene.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/ProcessState.h"
#include "game/content/TruckTemplate.h"
#include "game/content/VisualScene.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/presentation/CameraController.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/PlantData.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinGroupList.h"
#include "game/skins/SkinSystem.h"

namespace {

struct Match {
    engine::Scene scene{"Bench"};
    game::GameScene built;
    game::VisualScene visuals;

    explicit Match(int level) {
        game::ProcessState::ResetForScene();
        engine::Random::InitState(2);
        game::UpdateSystem::Init();
        engine::Scene::SetActive(&scene);
        built = game::GameScene::Build(scene);
        visuals = game::VisualScene::Add(scene, built);
        Run(2);
        if (game::IngameManager* ingame = game::IngameManager::Instance())
            if (game::LevelData* data = built.levels ? built.levels->GetLevelDataAt(level) : nullptr)
                ingame->SetCurrentLevelId(data->LevelId);
        built.manager->StartGame();
        Run(45);
        // A scene without the spawner yet: drive harvesters of our own from the spawn points.
        if (game::HarvesterObjSystem::Parts().Empty()) SpawnOwn();
        while (engine::Time::time < 40) Run(1);
    }
    ~Match() { engine::Scene::SetActive(nullptr); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(scene, 1.0f / 60);
    }

    void SpawnOwn() {
        game::PlayField* field = game::IngameManager::Instance()->GetPlayField();
        if (!field || !built.levels) return;
        std::vector<game::PlantData*> kinds;
        for (const auto& k : built.levels->PlantKinds()) kinds.push_back(k.get());
        const engine::Prefab& trucks = game::TruckTemplate::Register(game::TruckTemplate::Load(), kinds);
        const auto settings = game::HarvesterTemplate::Load();
        const auto& groups = game::SkinSystem::Catalogue()->AllGroups();
        const auto& spots = field->HarvesterSpawnDots();
        const int count = std::min<int>(6, static_cast<int>(spots.size()));
        for (int i = 0; i < count; ++i) {
            auto& root = scene.CreateGameObject("Harvester " + std::to_string(i));
            root.SetActive(false);
            game::HarvesterTemplate::Build(root, settings, &trucks, i == 0);
            root.SetActive(true);
            auto& h = *root.GetComponent<game::HarvesterMachine>();
            const auto& group = *groups[static_cast<std::size_t>(i) % groups.size()];
            h.Reset();
            h.SetSkin(*group.GetSkinAt((i * 5) % group.TotalCount()));
            h.SetSpawnPoint(spots[static_cast<std::size_t>(i)].Get());
            h.Run();
            if (i == 0) visuals.cameraController->SetMachine(&h);
        }
    }
};

void BM_MatchFrame(benchmark::State& state) {
    std::string reason;
    auto context = engine::OffscreenContext::Create(64, 64, reason);
    auto device = context ? engine::RenderDevice::Create(reason) : nullptr;
    if (!device) {
        state.SkipWithError(("no GL context: " + reason).c_str());
        return;
    }
    engine::Application::SetQualityLevel(1, true);
    auto target = engine::RenderTarget::Create(540, 960, 0, reason);
    Match match(3);
    game::VisualScene::ApplyLook(device->settings);
    device->Render(match.scene, *target);
    device->Finish();
    for (auto _ : state) {
        device->Render(match.scene, *target);
        device->Finish();
    }
    const engine::FrameStats& s = device->stats();
    bench::Figure("render.draw_calls_match", s.drawCalls, "calls");
    bench::Figure("render.shadow_draw_calls_match", s.shadowDrawCalls, "calls");
    bench::Figure("render.triangles_match", static_cast<double>(s.triangles), "triangles");
    bench::Figure("render.instances_match", static_cast<double>(s.instances), "instances");

    // The match plays on between the timed frames, so instances leave their chunks and particles move
    // as in play; the real frames are behind us (NullGL.h).
    bench::NullGL nullGL;
    std::vector<double> seconds;
    seconds.reserve(240);
    std::uint64_t calls = 0, allocations = 0;
    for (int i = 0; i < 240; ++i) {
        match.Run(1);
        const std::uint64_t before = bench::NullGL::calls(), allocated = bench::AllocationCount();
        const double t0 = bench::ThreadSeconds();
        device->Render(match.scene, *target);
        seconds.push_back(bench::ThreadSeconds() - t0);
        allocations += bench::AllocationCount() - allocated;
        calls = bench::NullGL::calls() - before;
    }
    bench::Figure("render.game_cpu_us_match", bench::Median(seconds) * 1e6, "us");
    bench::Figure("render.gl_calls_match", static_cast<double>(calls), "calls");
    bench::Figure("render.allocs_per_frame_match", static_cast<double>(allocations) / 240.0, "allocations");
}
BENCHMARK(BM_MatchFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
