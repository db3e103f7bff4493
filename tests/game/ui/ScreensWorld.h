#pragma once
// The whole game scene with its screens, as the program builds it, played by a finger: presses go
// through the engine's input and whole frames, the way a person's would.
#include <filesystem>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Button.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/flow/GameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/CultureManager.h"
#include "game/progress/GameData.h"
#include "game/ui/autopilot/ScreenAutopilot.h"

namespace uitest {

class ScreensWorld {
public:
    static constexpr float kDt = 1.0f / 60;

    // `assets`: another assets folder to read (empty: the game's own).
    explicit ScreensWorld(const std::filesystem::path& assets = {}) {
        engine::Log::SetConsoleSink(false);
        engine::Application::isHeadless = true;
        if (!assets.empty()) engine::Resources::SetRoot(assets);
        game::ProcessState::Reset(5);
        game::CultureManager::SetLanguage("en-US");
        game::GameData::Create();
        game::UpdateSystem::Init();
        engine::Input::FeedScreenSize(540, 960);
        scene = std::make_unique<engine::Scene>("ScreensTest");
        engine::Scene::SetActive(scene.get());
        built = game::GameScene::Build(*scene);
        gm = built.manager;
        Frame(); // Start: the screens' gate opens, the main menu
    }
    ~ScreensWorld() {
        scene.reset();
        engine::Scene::SetActive(nullptr);
        engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
        game::ProcessState::Reset(5);
    }
    ScreensWorld(const ScreensWorld&) = delete;
    ScreensWorld& operator=(const ScreensWorld&) = delete;

    template <class T> T* Find() const { return scene->FindObjectOfType<T>(); }

    void Frame() { engine::FrameLoop::RunFrame(*scene, kDt); }
    void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) Frame();
    }
    void RunUntil(const std::function<bool()>& done, float most = 10) {
        for (int i = 0, n = static_cast<int>(most / kDt); i < n && !done(); ++i) Frame();
    }

    // A finger: down at `at` for `frames` frames (drifting by `drift` a frame), then up.
    void Press(engine::Vector2 at, int frames = 1, engine::Vector2 drift = {0, 0}) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::FeedPointer(true, at + drift * static_cast<float>(i));
            Frame();
        }
        engine::Input::FeedPointer(false, at + drift * static_cast<float>(frames));
        Frame();
    }
    void Press(const engine::Button& button, int frames = 1) {
        Press(game::ScreenAutopilot::ScreenCentre(button), frames);
    }

    // From the menu into play.
    void StartMatch() {
        gm->StartGame();
        RunUntil([this] { return gm->CurrentState() == game::GameState::GamePlay; });
    }
    // The player crashes and the revive offer comes up.
    void CrashIntoTheOffer() {
        built.player->CheatDeath();
        RunUntil([this] { return gm->CurrentState() == game::GameState::Revive; });
        Frame(); // the offer's first frame on screen
    }

    std::unique_ptr<engine::Scene> scene;
    game::GameScene built;
    game::GameManager* gm = nullptr;
};

} // namespace uitest
