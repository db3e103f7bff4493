// The game camera keeps the player's harvester in view through whole matches that nobody plays, as
// the window runs them (a match, its end, the next match), at the window's steady frame rate and at
// the slowest frames the loop lets through (a third of a second).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/Camera.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/VisualScene.h"
#include "game/flow/GameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"

using namespace game;

TEST(CameraFollowTest, MatchesNobodyPlaysKeepThePlayerInView) {
    engine::Log::SetConsoleSink(false);
    for (float dt : {1.0f / 60, 1.0f / 12, 1.0f / 3})
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(seed);
            SCOPED_TRACE(dt);
            ProcessState::Reset(seed);
            UpdateSystem::Init();
            {
                engine::Scene scene("CameraFollow");
                engine::Scene::SetActive(&scene);
                GameScene built = GameScene::Build(scene);
                VisualScene visuals = VisualScene::Add(scene, built);
                visuals.camera->SetPixelSize(540, 960);
                // As the window does: a match at once, the next 2.5 s after a game over.
                engine::Disposable flow =
                    built.manager->StateChanged().Subscribe([&](const GameManager::StateChange& c) {
                        if (c.newGameState == GameState::MainMenu)
                            engine::Dispatcher::Timer(0, [&] { built.manager->StartGame(); });
                        else if (c.newGameState == GameState::GameOver)
                            engine::Dispatcher::Timer(2.5f, [&] { built.manager->ShowMainMenu(); });
                    });
                float out = 0, longest = 0;
                int matches = 0;
                GameState last = GameState::MainMenu;
                while (engine::Time::time < 200 && matches < 3) {
                    engine::FrameLoop::RunFrame(scene, dt);
                    const GameState state = built.manager->CurrentState();
                    if (state == GameState::GamePrepare && last != GameState::GamePrepare) ++matches;
                    last = state;
                    if (state == GameState::MainMenu || state == GameState::GamePrepare) continue;
                    const engine::Vector3 v = visuals.camera->WorldToViewportPoint(built.player->Position());
                    const bool seen = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
                    out = seen ? 0 : out + dt;
                    longest = std::max(longest, out);
                }
                EXPECT_GE(matches, 2);
                EXPECT_LE(longest, 0.1f) << "the player was out of view for " << longest << " s";
                flow.Dispose();
                engine::Scene::SetActive(nullptr);
            }
            ProcessState::ResetForScene();
            engine::Physics::Reset();
        }
}
