// Figures of a HUD-sized canvas (about 60 widgets, 30 of them texts): the CPU time to rebuild its
// mesh (all widgets, and with one text laid out again, as the round timer does every second), the
// layout step when nothing changed, the draw calls it takes, and the allocations of steady frames.
// Then a leaderboard-like list of 20,000 rows scrolling through a recycling list: the CPU time of a
// frame (motion, rebinding the rows that come in, layout, mesh) and its allocations.
// Last, the main menu of the whole game scene while the plants of a match fly home: the CPU time to
// update one frame and build its canvases' meshes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Figures.h"
#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/ui/menu/MainMenuUI.h"

namespace {

using namespace engine;

// Builds the canvas that both HUD benchmarks measure: 28 shapes and 29 texts, 57 widgets in all.
// The pointers refer to components that live in the scene member, so they are good only as long as
// this object is.
struct Hud {
    Scene scene{"HudBench"};
    Canvas* canvas = nullptr;
    // The one text the benchmarks change between frames, to dirty a single widget.
    Text* seconds = nullptr;
    std::vector<Graphic*> widgets;
    int texts = 0;

    // Both anchors are the same point, so size is the box's real size, and the pivot matches them,
    // so position is the offset from that point of the parent to the same point of the box. Anchor
    // {1, 1} with {-30, -30} sets the box 30 units in from the top right corner.
    RectTransform& Box(RectTransform& parent, Vector2 anchor, Vector2 size, Vector2 position) {
        RectTransform& rt = RectTransform::Create(scene, "W", &parent);
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(anchor);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    UIImage& Shape(RectTransform& parent, Vector2 anchor, Vector2 size, Vector2 position, ImageShape shape,
                   Color color) {
        UIImage& image = Box(parent, anchor, size, position).gameObject().AddComponent<UIImage>();
        image.SetShape(shape);
        // The radius follows the height: a plate 70 high gets 21. It is set for rings and circles
        // too, so callers need not treat them apart.
        image.SetCornerRadius(size.y * 0.3f);
        image.SetColor(color);
        widgets.push_back(&image);
        return image;
    }
    Text& Label(RectTransform& parent, Vector2 anchor, Vector2 size, Vector2 position, const char* s) {
        Text& t = Box(parent, anchor, size, position).gameObject().AddComponent<Text>();
        t.SetText(s);
        // The font size follows the box: a label 70 high gets 49.
        t.SetFontSize(size.y * 0.7f);
        t.SetOutlineWidth(0.2f);
        widgets.push_back(&t);
        ++texts;
        return t;
    }

    Hud() {
        RectTransform& root = RectTransform::Create(scene, "HUD");
        canvas = &root.gameObject().AddComponent<Canvas>();
        RectTransform& area = canvas->referenceArea();
        const Color plate{0.1f, 0.12f, 0.18f, 0.7f}, green{0.3f, 0.85f, 0.45f, 1};
        // Round timer: track, fill, minutes, seconds, countdown.
        Shape(area, {0.5f, 1}, {260, 260}, {0, -40}, ImageShape::Ring, {1, 1, 1, 0.2f});
        // Same box as the track above it, so the filled part lies exactly over the ring. The plate
        // after it is 80 smaller and hangs 40 lower, which keeps it concentric.
        UIImage& fill = Shape(area, {0.5f, 1}, {260, 260}, {0, -40}, ImageShape::Ring, green);
        fill.SetFillMethod(FillMethod::Radial);
        fill.SetFillAmount(0.6f);
        Shape(area, {0.5f, 1}, {180, 180}, {0, -80}, ImageShape::Circle, plate);
        Label(area, {0.5f, 1}, {120, 70}, {-50, -130}, "01");
        seconds = &Label(area, {0.5f, 1}, {120, 70}, {50, -130}, "35");
        Label(area, {0.5f, 0.5f}, {600, 140}, {0, 300}, "10 секунд");
        // The player's progress bar.
        Shape(area, {0.5f, 0}, {900, 70}, {0, 200}, ImageShape::RoundedRectangle, plate);
        // The bar is 16 lower in height than its plate, so raising it by 8, from 200 to 208,
        // centres it.
        UIImage& bar = Shape(area, {0.5f, 0}, {880, 54}, {0, 208}, ImageShape::RoundedRectangle, green);
        bar.SetFillMethod(FillMethod::Horizontal);
        bar.SetFillAmount(0.35f);
        Label(area, {0.5f, 0}, {300, 60}, {0, 280}, "35.4%");
        Label(area, {0.5f, 0}, {600, 60}, {0, 130}, "Игрок");
        // Rank plates.
        for (int i = 0; i < 8; ++i) {
            // Runs from -340 down to -900. Rows are 80 apart and 70 high, which leaves gaps of 10.
            float y = -340.0f - 80.0f * static_cast<float>(i);
            Shape(area, {0, 1}, {380, 70}, {20, y}, ImageShape::RoundedRectangle, plate);
            // A label 56 high in a plate of 70 leaves 14 over, hence the shift of 7 to centre it.
            Label(area, {0, 1}, {240, 56}, {40, y - 7}, "Комбайнер").SetAlignment(TextAlignment::Left);
            Label(area, {0, 1}, {110, 56}, {280, y - 7}, "12.5%");
        }
        // Name plates over the harvesters.
        for (int i = 0; i < 6; ++i) {
            // The plates step right from -300 to 300 while the height cycles through -200, -110
            // and -20, so neighbours do not overlap.
            Vector2 at{-300.0f + 120.0f * static_cast<float>(i), -200.0f + 90.0f * static_cast<float>(i % 3)};
            Shape(area, {0.5f, 0.5f}, {220, 30}, at, ImageShape::RoundedRectangle, plate);
            UIImage& progress = Shape(area, {0.5f, 0.5f}, {210, 20}, at, ImageShape::RoundedRectangle, green);
            progress.SetFillMethod(FillMethod::Horizontal);
            progress.SetFillAmount(0.1f * static_cast<float>(i + 1));
            Label(area, {0.5f, 0.5f}, {260, 50}, at + Vector2(0, 40), "Bot Ivan");
        }
        // Pause button, joystick, a level-up marker.
        Shape(area, {1, 1}, {120, 120}, {-30, -30}, ImageShape::Circle, plate);
        Label(area, {1, 1}, {120, 120}, {-30, -30}, "II");
        Shape(area, {0.5f, 0}, {300, 300}, {0, 500}, ImageShape::Ring, {1, 1, 1, 0.35f});
        // Concentric with the ring: both are placed by their bottom edge, and 500 + 150 and 590 +
        // 60 both put the centre at 650.
        Shape(area, {0.5f, 0}, {120, 120}, {0, 590}, ImageShape::Circle, {1, 1, 1, 0.6f});
        Label(area, {0.5f, 0.5f}, {400, 90}, {0, 100}, "Уровень 2!");
        canvas->SetScreenSize(540, 960);
        // The result is dropped on purpose: this first build takes the one-off work out of the
        // timed loops. The screen size has to be set before it.
        canvas->mesh();
    }
};

// Takes seconds and returns microseconds: a median of 0.0005 gives 500. The copy is sorted, an
// even count gives the upper middle value, and an empty list gives 0.
double MedianUs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2] * 1e6;
}

// Wall time, unlike bench::ThreadSeconds, so time lost to other processes is included; the callers
// take the median to damp such spikes.
template <class F> double Time(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_HudCanvas(benchmark::State& state) {
    Hud hud;
    // Neighbouring entries differ, also on the wrap from 30 back to 35, so from the second pass on
    // each SetText really changes the text.
    const char* secondsTexts[] = {"35", "34", "33", "32", "31", "30"};
    std::vector<double> full, oneText, idle;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            // The order of the three samples matters. The full rebuild leaves the mesh clean, so
            // the next sample pays for one changed text alone, and that one leaves the layout
            // settled for the idle sample.
            full.push_back(Time([&] {
                hud.canvas->MarkMeshDirty();
                hud.canvas->mesh();
            }));
            oneText.push_back(Time([&] {
                hud.seconds->SetText(secondsTexts[i % 6]);
                hud.canvas->mesh();
            }));
            idle.push_back(Time([&] { hud.canvas->UpdateLayout(); }));
        }
    }
    bench::Figure("ui.hud_widgets", static_cast<double>(hud.widgets.size()), "widgets");
    bench::Figure("ui.hud_texts", hud.texts, "texts");
    bench::Figure("ui.hud_quads", hud.canvas->mesh().quadCount(), "quads");
    bench::Figure("ui.canvas_rebuild_us", MedianUs(full), "us");
    bench::Figure("ui.canvas_rebuild_one_text_us", MedianUs(oneText), "us");
    bench::Figure("ui.canvas_layout_unchanged_us", MedianUs(idle), "us");
}
BENCHMARK(BM_HudCanvas)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HudCanvasDraw(benchmark::State& state) {
    std::string error;
    // Each object is created only if the one before it succeeded, so testing the last is enough,
    // and error tells of the step that failed. The context is declared first and therefore
    // destroyed last, after the objects that depend on it.
    auto context = OffscreenContext::Create(64, 64, error);
    std::unique_ptr<RenderDevice> device = context ? RenderDevice::Create(error) : nullptr;
    auto target = device ? RenderTarget::Create(540, 960, 0, error) : nullptr;
    auto renderer = target ? CanvasRenderer::Create(error) : nullptr;
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Hud hud;
    const char* secondsTexts[] = {"35", "34", "33", "32", "31", "30"};
    const int frames = 120;
    std::vector<double> times;
    // Room for the frames of the single iteration, taken before counting starts, so that push_back
    // does not add to the allocation figure.
    times.reserve(frames);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) renderer->DrawAll(hud.scene, *target); // uploads, glyph bakes
        device->Finish();
        std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < frames; ++i) {
            // A steady HUD frame: the timer's seconds change every 30 frames, the rest stays.
            if (i % 30 == 0) hud.seconds->SetText(secondsTexts[(i / 30) % 6]);
            // The text is changed outside the timed part, but the layout and mesh work it causes
            // falls inside. Allocations are counted around the whole loop, SetText included.
            times.push_back(Time([&] {
                Canvas::UpdateCanvases(hud.scene, 540, 960);
                renderer->DrawAll(hud.scene, *target);
            }));
        }
        allocs = bench::AllocationCount() - before;
        device->Finish();
    }
    bench::Figure("ui.canvas_draw_calls", renderer->stats().drawCalls, "calls");
    bench::Figure("ui.canvas_frame_cpu_us", MedianUs(times), "us");
    bench::Figure("ui.canvas_steady_allocations_per_frame", static_cast<double>(allocs) / frames,
                  "allocations");
}
BENCHMARK(BM_HudCanvasDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

// A viewport 1,100 high over rows of 100, so eleven rows fit at once and the views are reused as
// the content moves. The callbacks hold this, so the object must stay where it was constructed.
struct ScrollingList {
    Scene scene{"ScrollBench"};
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
    // bindView takes the row index modulo 6, so the number of names here must stay six or change
    // together with it.
    std::vector<std::string> names{"Комбайнер", "Bot Ivan", "Полина", "Harvest King", "Жнец", "Marta"};

    ScrollingList() {
        RectTransform& root = RectTransform::Create(scene, "Screens");
        canvas = &root.gameObject().AddComponent<Canvas>();
        RectTransform& viewport = RectTransform::Create(scene, "Viewport", &canvas->referenceArea());
        viewport.SetSizeDelta({900, 1100});
        viewport.gameObject().AddComponent<RectMask>();
        viewport.gameObject().AddComponent<UIImage>().SetColor({0.1f, 0.12f, 0.18f, 0.7f});
        scroll = &viewport.gameObject().AddComponent<ScrollRect>();
        scroll->SetContent(RectTransform::Create(scene, "Content", &viewport));
        list = &viewport.gameObject().AddComponent<RecyclingList>();
        list->makeView = [this](RectTransform& content) -> RectTransform& {
            RectTransform& row = RectTransform::Create(scene, "Row", &content);
            UIImage& back = row.gameObject().AddComponent<UIImage>();
            back.SetShape(ImageShape::RoundedRectangle);
            back.SetCornerRadius(20);
            auto label = [&](const char* name, Vector2 anchor, float width) {
                RectTransform& rt = RectTransform::Create(scene, name, &row);
                rt.SetAnchors(anchor, anchor);
                rt.SetPivot(anchor);
                rt.SetSizeDelta({width, 70});
                // Anchors right of the middle get an inset of 30 from the right and right
                // alignment, the others the same from the left.
                rt.SetAnchoredPosition({anchor.x > 0.5f ? -30.0f : 30.0f, 0});
                Text& t = rt.gameObject().AddComponent<Text>();
                t.SetFontSize(50);
                t.SetOutlineWidth(0.2f);
                t.SetAlignment(anchor.x > 0.5f ? TextAlignment::Right : TextAlignment::Left);
            };
            // Place must be created before Name: bindView finds them as children 0 and 1.
            label("Place", {0, 0.5f}, 200);
            label("Name", {0.3f, 0.5f}, 450);
            return row;
        };
        // A reused view still shows its former row, so everything that depends on the index is set
        // each time, the background colour too. Index 0 shows "1" and index 19,999 shows "20000".
        list->bindView = [this](RectTransform& view, int index) {
            const auto& kids = view.transform().children();
            kids[0]->gameObject().GetComponent<Text>()->SetText(std::to_string(index + 1));
            kids[1]->gameObject().GetComponent<Text>()->SetText(names[static_cast<std::size_t>(index) % 6]);
            view.gameObject().GetComponent<UIImage>()->SetColor(index % 2 ? Color{0.25f, 0.3f, 0.45f, 1}
                                                                          : Color{0.3f, 0.36f, 0.55f, 1});
        };
        list->SetRowSize(100);
        // Comes after both callbacks and the row size are set, since building the views needs
        // them. The content would be 20,000 x 100 = 2,000,000 units high.
        list->Reload(20000);
        canvas->SetScreenSize(540, 960);
        canvas->mesh();
    }
};

void BM_ScrollingList(benchmark::State& state) {
    ScrollingList s;
    const int frames = 600;
    std::vector<double> times;
    times.reserve(frames);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        // Down the whole list once (glyphs, buffers, the longest texts), then the timed climb back up:
        // 20,000 rows in 10 s is about 33 rows a frame, every view rebound every frame.
        s.list->ScrollTo(19990, 10);
        // 610 frames are about 10.2 s, a little more than the 10 s scroll, so the list has come to
        // rest before the climb begins.
        for (int i = 0; i < frames + 10; ++i) {
            s.scroll->Tick(1.0f / 60);
            Canvas::UpdateCanvases(s.scene, 540, 960);
            s.canvas->mesh();
        }
        s.list->ScrollTo(0, 10);
        // Read after the warm-up scroll, so only the climb is counted; its 600 frames at 1/60 s
        // match the 10 s of the scroll.
        std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < frames; ++i)
            times.push_back(Time([&] {
                // Motion first, then layout, then the mesh: in another order the frame would be
                // built from the positions before the move.
                s.scroll->Tick(1.0f / 60);
                Canvas::UpdateCanvases(s.scene, 540, 960);
                s.canvas->mesh();
            }));
        allocs = bench::AllocationCount() - before;
    }
    bench::Figure("ui.scroll_rows", s.list->itemCount(), "rows");
    bench::Figure("ui.scroll_views", s.list->viewCount(), "views");
    bench::Figure("ui.scroll_frame_us", MedianUs(times), "us");
    bench::Figure("ui.scroll_alloc_per_frame", static_cast<double>(allocs) / frames, "allocations");
}
BENCHMARK(BM_ScrollingList)->Iterations(1)->Unit(benchmark::kMillisecond);

// Back from a match on the next to last field with all four plants the last one asks: four kinds of
// twenty icons fly into the panel while the counters count.
void BM_MainMenuFlight(benchmark::State& state) {
    const float dt = 1.0f / 60;
    std::vector<double> times;
    for (auto _ : state) {
        game::ProcessState::ResetForScene();
        // A fixed seed and the autopilot below make the match play out without input and alike
        // from run to run.
        engine::Random::InitState(5);
        game::UpdateSystem::Init();
        Scene scene("MenuBench");
        Scene::SetActive(&scene);
        game::GameScene built = game::GameScene::Build(scene, {.autopilot = true});
        game::VisualScene::Add(scene, built);
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) FrameLoop::RunFrame(scene, dt);
        };
        run(2);
        game::LevelsSettings& levels = *built.levels;
        // Levels are numbered from 1 here, so the count is also the number of the last one: with
        // 12 levels, field 11 is opened and field 12 gives the plants asked for.
        const int last = levels.LevelsCount();
        game::GameData::SetLastOpenLevel(levels.GetLevelDataAt(last - 1)->LevelId);
        built.manager->StartGame();
        run(60);
        // Ends the match early instead of playing out its full time; the loop below then runs
        // frames until the game has reached GameOver.
        built.manager->ForceTimeout();
        while (built.manager->CurrentState() != game::GameState::GameOver) run(1);
        game::PlantCountMap plants;
        for (const game::UnlockPlantInfo& need : levels.GetLevelDataAt(last)->unlockPlants)
            plants[need.PlantData] = need.count;
        // The result has to be in place before the menu is shown, as the menu's flight of plants
        // starts from it. The map holds exactly the counts the last field asks.
        game::IngameManager::Instance()->SetLevelResult(10, &plants);
        built.manager->ShowMainMenu();
        // May be null. The loops below then do nothing, no times are gathered and the figure comes
        // out as 0.
        auto* menu = scene.FindObjectOfType<game::MainMenuUI>();
        while (menu && !menu->AllocatingPlants()) run(1);
        // The first icons of each kind bake their first glyphs and grow the mesh: past those.
        run(20);
        // Runs as long as the flight lasts, so the number of samples follows from the game and is
        // not fixed here.
        while (menu && menu->AllocatingPlants())
            times.push_back(Time([&] {
                FrameLoop::RunFrame(scene, dt);
                // No renderer runs here to ask for the meshes, so they are built explicitly to be
                // part of the frame's cost.
                for (Canvas* canvas : Canvas::CanvasesOf(scene)) canvas->mesh();
            }));
        // The scene is local to the iteration, so the active pointer is cleared before it is
        // destroyed.
        Scene::SetActive(nullptr);
    }
    bench::Figure("ui.menu_frame_cpu_us", MedianUs(times), "us");
}
BENCHMARK(BM_MainMenuFlight)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
