// Figures of the in-match overlays on a busy frame: a seeded match on a mid-sized field forty
// seconds in, name plates over the harvesters on screen, the rank column, the joystick and the
// arrow. ui.draw_calls_hud (every canvas of the frame) should stay at or under 12. The overlays
// change nothing in the match, so the same seeded frames played with the overlays asleep allocate
// what the match alone does: ui.alloc_per_frame is the difference per frame, and should be 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "Figures.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/ui/arrow/MovementDirectionArrow.h"
#include "game/ui/levelup/LevelUpPanel.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kLevel = 3;
constexpr float kBusyAt = 40;
constexpr int kFrames = 120;
constexpr int kWarmFrames = 300;

struct OverlaidMatch {
    engine::Scene scene{"OverlaysBench"};
    game::GameScene built;

    OverlaidMatch(engine::RenderDevice& device, bool overlays) {
        game::ProcessState::ResetForScene();
        engine::Random::InitState(5);
        game::UpdateSystem::Init();
        engine::Scene::SetActive(&scene);
        built = game::GameScene::Build(scene, {.autopilot = true});
        game::VisualScene::Add(scene, built);
        game::VisualScene::ApplyLook(device.settings);
        std::string error;
        if (!built.screens.ui->EnableDrawing(error)) throw std::runtime_error(error);
        if (!overlays) Asleep();
        Run(2);
        if (game::IngameManager* ingame = game::IngameManager::Instance())
            if (game::LevelData* data = built.levels ? built.levels->GetLevelDataAt(kLevel) : nullptr)
                ingame->SetCurrentLevelId(data->LevelId);
        built.manager->StartGame();
        while (engine::Time::time < kBusyAt) Run(1);
    }
    ~OverlaidMatch() { engine::Scene::SetActive(nullptr); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(scene, kDt);
    }
    // Everything the overlays own, switched off.
    void Asleep() {
        built.screens.hud->gameObject().SetActive(false);
        if (auto* arrow = scene.FindObjectOfType<game::MovementDirectionArrow>())
            arrow->gameObject().SetActive(false);
        if (auto* panel = scene.FindObjectOfType<game::LevelUpPanel>()) panel->gameObject().SetActive(false);
    }
    // One played frame with its canvases' meshes built as a draw builds them (the GL driver's own
    // allocations are not the HUD's).
    void Frame() {
        Run(1);
        for (engine::Canvas* canvas : engine::Canvas::CanvasesOf(scene)) canvas->mesh();
    }
    // Allocations over `kFrames` steady frames, after as many to warm up (first glyphs, first texts
    // of a length, the mesh's growth).
    // CROPLINE_ALLOC_SITES=N lists the N busiest call stacks of the counted frames, when `trace`.
    std::uint64_t Play(bool trace) {
        for (int i = 0; i < kWarmFrames; ++i) Frame();
        const char* sites = trace ? std::getenv("CROPLINE_ALLOC_SITES") : nullptr;
        if (sites) bench::TraceAllocations(true);
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < kFrames; ++i) Frame();
        const std::uint64_t counted = bench::AllocationCount() - before;
        bench::TraceAllocations(false);
        if (sites) bench::PrintAllocationSites(stderr, static_cast<std::size_t>(std::atoi(sites)));
        return counted;
    }
};

void BM_MatchOverlays(benchmark::State& state) {
    std::string reason;
    auto context = engine::OffscreenContext::Create(64, 64, reason);
    auto device = context ? engine::RenderDevice::Create(reason) : nullptr;
    auto target = device ? engine::RenderTarget::Create(540, 960, 0, reason) : nullptr;
    if (!target) {
        state.SkipWithError(("no GL context: " + reason).c_str());
        return;
    }
    engine::Application::SetQualityLevel(1, true);
    std::uint64_t with = 0, without = 0;
    int drawCalls = 0, quads = 0;
    for (auto _ : state) {
        {
            OverlaidMatch match(*device, true);
            with = match.Play(true);
            device->Render(match.scene, *target);
            drawCalls = match.built.screens.ui->lastStats().drawCalls;
            quads = match.built.screens.ui->lastStats().quads;
        }
        OverlaidMatch bare(*device, false);
        without = bare.Play(false);
    }
    bench::Figure("ui.draw_calls_hud", drawCalls, "calls");
    bench::Figure("ui.hud_quads_match", quads, "quads");
    bench::Figure("ui.alloc_per_frame", (static_cast<double>(with) - static_cast<double>(without)) / kFrames,
                  "allocations");
}
BENCHMARK(BM_MatchOverlays)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
