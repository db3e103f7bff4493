#pragma once
// The in-match overlays as the game builds them, over a small world: a HUD canvas, a UI system,
// the player's harvester and bots built from the game's assets, and a camera looking down at the
// origin from the south, as the game's does.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/MatchTestWorld.h"
#include "game/content/GameScene.h"
#include "game/content/ScreenScene.h"
#include "game/records/Hub.h"
#include "game/ui/arrow/MovementDirectionArrow.h"
#include "game/ui/joystick/JoystickUI.h"
#include "game/ui/levelup/LevelUpPanel.h"
#include "game/ui/osd/OSDManager.h"
#include "game/ui/ranks/RankerManager.h"

namespace overlaytest {

class OverlayWorld : public gametest::MatchWorld {
public:
    OverlayWorld() : MatchWorld("Overlays", 11) {
        screens.ui = &scene->CreateGameObject("UISystem").AddComponent<engine::UISystem>();
        engine::RectTransform& hud = engine::RectTransform::Create(*scene, "Hud");
        screens.hud = &hud.gameObject().AddComponent<engine::Canvas>();
        player = &Harvester("Player", true, {0, 0, 0});
        built.player = player;
        game::BuildMatchOverlays(*scene, screens, built);

        auto& cameraObject = scene->CreateGameObject("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->fieldOfView = 36;
        cameraObject.transform().SetPosition({0, 52, -26});
        cameraObject.transform().LookAt({0, 0, 0});
        osd = scene->FindObjectOfType<game::OSDManager>();
        ranker = scene->FindObjectOfType<game::RankerManager>();
        panel = scene->FindObjectOfType<game::LevelUpPanel>();
        joystick = scene->FindObjectOfType<game::JoystickUI>();
        arrow = scene->FindObjectOfType<game::MovementDirectionArrow>();
        osd->m_Camera = camera;
        panel->_camera = camera;
        Frame();
    }
    ~OverlayWorld() { TearDown(); }

    // A harvester facing north (+Z), not running; each one a player index of its own.
    game::HarvesterMachine& Harvester(const std::string& name, bool isPlayer, engine::Vector3 position) {
        game::HarvesterMachine& h = BuildHarvester(name, nullptr, isPlayer, {}, position, 0);
        h.PlayerIndex = ++_indices;
        h.PlayerName = name;
        h.Color = {0.2f, 0.6f, 1, 1};
        return h;
    }
    // What the game manager and the spawner do when a match's play begins.
    void StartMatch() {
        game::Hub::GameplayEntered.Fire(game::GameState::GamePlay);
        game::Hub::GameStarted.Fire();
    }

    game::ScreenScene screens;
    game::GameScene built;
    game::HarvesterMachine* player = nullptr;
    engine::Camera* camera = nullptr;
    game::OSDManager* osd = nullptr;
    game::RankerManager* ranker = nullptr;
    game::LevelUpPanel* panel = nullptr;
    game::JoystickUI* joystick = nullptr;
    game::MovementDirectionArrow* arrow = nullptr;

private:
    int _indices = 0;
};

} // namespace overlaytest
