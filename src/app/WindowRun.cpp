#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/debugconsole/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/input/SessionScript.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UISystem.h"
#include "game/content/DebugScene.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/Autopilot.h"
#include "game/opponents/BotTasks.h"
#include "game/presentation/GPUMaterialChanger.h"
#include "game/presentation/debug/DebugOptions.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/GameFlow.h"
#include "game/ui/autopilot/ScreenAutopilot.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/gameover/TimeoutUI.h"
#include "game/ui/menu/MainMenuLevels.h"
#include "game/ui/menu/MainMenuUI.h"
#include "game/ui/screens/BackStack.h"
#include "game/ui/screens/GamePlayUI.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/WindowUI.h"

namespace app {
namespace {

bool ParseSize(const std::string& text, int& width, int& height) {
    if (text.empty()) return true;
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
        w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

// The running game: the scene, its flow and its looks, with matches started as a player would.
struct Game {
    engine::Scene scene{"Game"};
    game::GameScene built;
    game::VisualScene visuals;
    std::string level;   // as --level gave it
    std::string levelId; // the field it names; empty: the game's own choice
    // Nobody at the controls: the autopilot drives the player, built in exactly as the headless run
    // builds it, so a seed plays the same match in both.
    bool autopilot = false;
    bool botLab = false;
    engine::Disposable flow;

    bool Build(engine::RenderSettings* look, std::string& error) {
        game::ProcessState::ResetForScene();
        game::UpdateSystem::Init();
        engine::Scene::SetActive(&scene);
        try {
            built = game::GameScene::Build(scene, {.autopilot = autopilot});
        } catch (const engine::AssetError& e) {
            error = e.what();
            return false;
        }
        if (!level.empty()) {
            levelId = built.levels ? built.levels->FindLevelId(level) : std::string();
            if (levelId.empty()) {
                error = fmt::format("there is no field \"{}\" (give a number from 1 to {}, or a field id)",
                                    level, game::LevelsSettings::Count(built.levels));
                return false;
            }
        }
        visuals = game::VisualScene::Add(scene, built);
        if (look) game::VisualScene::ApplyLook(*look);
        if (look && built.screens.ui && !built.screens.ui->EnableDrawing(error)) return false;
        if (botLab) {
            levelId = built.levels ? built.levels->FindLevelId("1") : std::string();
            game::DebugScene::AddBotLabMatch(scene, built, visuals.camera);
        }
        // The menu opens on the asked-for field.
        if (!levelId.empty())
            if (game::IngameManager* ingame = game::IngameManager::Instance())
                ingame->SetCurrentLevelId(levelId);
        if (built.manager)
            flow = built.manager->StateChanged().Subscribe([this](const game::GameManager::StateChange& c) {
                // Nothing a match earned is lost to a crash of the program: the result (best, world
                // place) is saved at the game over, the crops the menu brought home and the field
                // they opened when the next match starts.
                if (c.newGameState == game::GameState::GameOver ||
                    c.newGameState == game::GameState::GamePrepare)
                    game::GameData::Save();
                // The lab is a match at once, and again after its result's collect.
                if (botLab && c.newGameState == game::GameState::MainMenu)
                    engine::Dispatcher::Timer(0, [this] { StartMatch(); });
            });
        // Nobody at the controls: the screens' autopilot presses play, as the headless run does.
        if (autopilot)
            if (auto* answers = scene.FindObjectOfType<game::ScreenAutopilot>())
                answers->PlayFromMenu(levelId);
        return true;
    }

    void StartMatch() {
        game::GameManager* manager = built.manager;
        if (!manager || manager->CurrentState() != game::GameState::MainMenu) return;
        if (game::IngameManager* ingame = game::IngameManager::Instance()) {
            if (!levelId.empty()) ingame->SetCurrentLevelId(levelId);
        }
        manager->StartGame();
    }

    ~Game() {
        flow.Dispose();
        engine::Scene::SetActive(nullptr);
    }
};

// "DISPLAY=:0" for the display the environment names; empty for none.
std::string NamedDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return std::string(name) + "=" + v;
    return {};
}
bool DisplayNamed() {
    return !NamedDisplay().empty();
}

// The one line a window run that cannot open says; the exit code tells whether a display was named.
int NoWindow(const std::string& reason) {
    const std::string named = NamedDisplay();
    if (named.empty()) {
        std::fprintf(stderr, "cropline: %s\n", reason.c_str());
        return kNoDisplay;
    }
    std::fprintf(stderr, "cropline: %s gave no window (%s)\n", named.c_str(), reason.c_str());
    return kDisplayFailed;
}

void Seed(long long seed) {
    const std::uint32_t s = seed >= 0 ? static_cast<std::uint32_t>(seed) : std::random_device{}();
    engine::Random::InitState(s);
}

std::string DeviceName(const engine::RenderDevice& device) {
    const std::string& info = device.driverInfo();
    const auto bar = info.find('|');
    std::string name = bar == std::string::npos ? info : info.substr(bar + 1);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name;
}

std::string StatsJson(const engine::FrameStats& s, const std::string& file, double at) {
    return fmt::format(
        "{{\"file\": \"{}\", \"gameTime\": {:.3f}, \"drawCalls\": {}, \"shadowDrawCalls\": {}, "
        "\"instances\": {}, \"triangles\": {}, \"visibleChunks\": {}, \"culledChunks\": {}, "
        "\"shadowPass\": {}, \"cameras\": {}, \"quality\": {}}}",
        file, at, s.drawCalls, s.shadowDrawCalls, s.instances, s.triangles, s.visibleChunks, s.culledChunks,
        s.shadowPass ? "true" : "false", s.cameras, engine::Application::GetQualityLevel());
}

// A session script read and checked; its shots go beside it.
struct Script {
    engine::SessionScript steps;
    std::filesystem::path folder;
    std::vector<std::string> pendingShots;

    bool Load(const std::string& path, std::string& error) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            error = fmt::format("the script {} cannot be read: {}", path, ec.message());
            return false;
        }
        if (size > engine::SessionScript::MaxBytes) {
            error = fmt::format("the script {} is {} bytes; at most {} are read", path, size,
                                engine::SessionScript::MaxBytes);
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            error = fmt::format("the script {} cannot be read", path);
            return false;
        }
        if (!engine::SessionScript::Parse(text.str(), steps, error)) {
            error = fmt::format("{}: {}", path, error);
            return false;
        }
        folder = std::filesystem::absolute(path, ec).parent_path();
        // Reference pixels of the 1080 x 1920 portrait screen, scaled by height and centred, as the
        // canvases lay out; the screen's origin is at the bottom-left.
        steps.toScreen = [](engine::Vector2 p) {
            const float w = static_cast<float>(engine::Screen::width);
            const float h = static_cast<float>(engine::Screen::height);
            const float scale = h / 1920.0f;
            return engine::Vector2(w * 0.5f + (p.x - 540.0f) * scale, h - p.y * scale);
        };
        steps.onShot = [this](const std::string& file) { pendingShots.push_back((folder / file).string()); };
        return true;
    }

    // Writes the shots that fell due this frame, each with a line on standard output saying what the
    // game showed (a test reads those instead of pixels); false with `error` set when one cannot be
    // written.
    bool TakeShots(engine::Window& window, engine::Scene& scene, std::string& error) {
        for (const std::string& file : pendingShots) {
            if (!window.Screenshot(scene, file, error)) return false;
            std::printf("%s\n", ShotStateJson(scene, file).c_str());
            std::fflush(stdout);
        }
        pendingShots.clear();
        return true;
    }

    static std::string ShotStateJson(const engine::Scene& scene, const std::string& file) {
        nlohmann::json line;
        line["shot"] = std::filesystem::path(file).filename().string();
        line["time"] = engine::Time::time;
        if (game::GameFlow* flow = game::GameFlow::Instance())
            line["state"] = std::string(game::ToString(flow->CurrentState()));
        // The in-match screen stands beside the stack: it counts when nothing is stacked over it.
        game::WindowUI* top = nullptr;
        if (game::UIManager* ui = game::UIManager::Instance()) {
            top = ui->TopScreen();
            if (!top && ui->gamePlayHUD && ui->gamePlayHUD->IsActive()) top = ui->gamePlayHUD.Get();
        }
        line["screen"] = top ? std::string(game::ToString(top->ScreenType())) : std::string();
        if (auto* menu = dynamic_cast<game::MainMenuUI*>(top))
            if (game::MainMenuLevels* levels = menu->mainMenuLevels.Get())
                line["field"] = levels->SelectedLevel();
        line["open"] = game::BackStack::Names();
        // The result screens stand beside the stack too.
        std::vector<game::GameOverBaseUI*> results;
        scene.FindObjectsOfType(results);
        for (game::GameOverBaseUI* result : results)
            if (result->IsActive())
                line["result"] = dynamic_cast<game::TimeoutUI*>(result) ? "TimeoutUI" : "GameOverUI";
        return line.dump();
    }
};

// The debug console over the game's options page; the game goes on without it if it cannot start.
std::unique_ptr<engine::DebugConsole> AddDebugConsole(engine::Window& window, bool open) {
    std::string error;
    auto console = engine::DebugConsole::Create(window, error);
    if (!console) {
        std::fprintf(stderr, "cropline: no debug console: %s\n", error.c_str());
        return nullptr;
    }
    console->source = []() -> engine::OptionsObject* {
        game::DebugOptions* options = game::DebugOptions::Current();
        return options ? &options->Page() : nullptr;
    };
    console->SetVisible(open);
    return console;
}

} // namespace

int RunWindow(const WindowRunOptions& o) {
    engine::WindowOptions w;
    if (!ParseSize(o.size, w.width, w.height)) {
        std::fprintf(stderr, "cropline: --size wants WxH, such as 540x960 (got \"%s\")\n", o.size.c_str());
        return 2;
    }
    engine::DisplayStatus display = engine::Platform::DetectDisplay();
    // SDL takes its offscreen driver when the named display does not answer at once (a display
    // server still starting or busy): ask again for a moment before giving up.
    for (int tries = 0; !display.available && DisplayNamed() && tries < 5; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        display = engine::Platform::DetectDisplay();
    }
    if (!display.available) return NoWindow(display.reason);
    w.fullscreen = o.fullscreen;
    std::string error;
    auto window = engine::Window::Create(w, error);
    if (!window) return NoWindow(error);
    Seed(o.seed);
    game::GPUMaterialChanger::CheckMali(DeviceName(window->device()));
    engine::Application::SetQualityLevel(o.quality <= 0 ? 0 : 1, true);
    engine::Application::targetFrameRate = 60;

    Script script;
    if (!o.script.empty() && !script.Load(o.script, error)) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 2;
    }
    Game game;
    game.level = o.level;
    game.botLab = o.botLab;
    if (!game.Build(&window->device().settings, error)) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 2;
    }
    auto console = AddDebugConsole(*window, o.debugConsole || o.botLab);
    int shots = 0;
    if (!o.script.empty()) {
        script.steps.Play();
        // After the frame is drawn: a shot shows what the window shows.
        shots = engine::FrameLoop::AddSystem(
            engine::Stage::Render,
            [&](float) {
                if (!script.TakeShots(*window, game.scene, error)) {
                    std::fprintf(stderr, "cropline: %s\n", error.c_str());
                    script.pendingShots.clear();
                }
            },
            1000000);
    }
    window->Run(game.scene);
    if (shots) engine::FrameLoop::RemoveSystem(shots);
    return 0;
}

int RunScreenshot(const ScreenshotOptions& o) {
    if (o.file.empty()) {
        std::fprintf(stderr, "cropline: --screenshot needs a file name\n");
        return 2;
    }
    // Also refuses nan and inf, which would leave the capture loop without an end.
    if (!(o.at >= 0 && o.at <= kLatestScreenshot)) {
        std::fprintf(stderr, "cropline: --at wants the screenshot's game time, from 0 to %.0f seconds\n",
                     static_cast<double>(kLatestScreenshot));
        return 2;
    }
    engine::WindowOptions w;
    if (!ParseSize(o.size, w.width, w.height)) {
        std::fprintf(stderr, "cropline: --size wants WxH, such as 540x960 (got \"%s\")\n", o.size.c_str());
        return 2;
    }
    // Offscreen whatever the desktop: the picture must not depend on a display.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    w.offscreen = true;
    w.hidden = true;
    w.resizable = false;
    std::string error;
    auto window = engine::Window::Create(w, error);
    if (!window) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 4;
    }
    Seed(o.seed);
    engine::Application::SetQualityLevel(o.quality <= 0 ? 0 : 1, true);
    engine::Application::vSyncCount = 0;

    Script script;
    if (!o.script.empty() && !script.Load(o.script, error)) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 2;
    }
    Game game;
    game.level = o.level;
    // A script is somebody at the controls.
    game.autopilot = o.script.empty() && !o.botLab;
    game.botLab = o.botLab;
    if (!game.Build(&window->device().settings, error)) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<engine::DebugConsole> console;
    if (o.debugConsole || o.botLab) console = AddDebugConsole(*window, true);
    // The autopilot steers by the pointer: the console only shows, or it would take the swipes.
    if (console) console->interactive = !game.autopilot;
    // The match runs on the fixed frame of the headless loop; only the asked-for frames are drawn.
    const float dt = 1.0f / 60;
    if (!o.script.empty()) {
        const long cap = static_cast<long>(script.steps.duration() * 60) + 600;
        long frames = 0;
        while (!script.steps.finished() && frames++ < cap && !engine::Application::quitRequested) {
            script.steps.Advance(dt);
            engine::FrameLoop::RunFrame(game.scene, dt);
            if (!script.TakeShots(*window, game.scene, error)) {
                std::fprintf(stderr, "cropline: %s\n", error.c_str());
                return 4;
            }
        }
        engine::FrameLoop::RunFrame(game.scene, dt);
        // A session ends as a closed window does: the record is saved (once; an exit the script
        // pressed has saved already).
        engine::Application::Quit();
    } else {
        const double at = o.at;
        const long cap = static_cast<long>(at * 60) + 600;
        long frames = 0;
        while (engine::Time::time + 1e-6 < at && frames++ < cap && !engine::Application::quitRequested)
            engine::FrameLoop::RunFrame(game.scene, dt);
    }
    // The quality the match chose for itself (low-quality mode) gives way to the asked-for one.
    engine::Application::SetQualityLevel(o.quality <= 0 ? 0 : 1, true);
    if (!window->Screenshot(game.scene, o.file, error)) {
        std::fprintf(stderr, "cropline: %s\n", error.c_str());
        return 4;
    }
    std::printf("%s\n", StatsJson(window->device().stats(), o.file, engine::Time::time).c_str());
    return 0;
}

} // namespace app
