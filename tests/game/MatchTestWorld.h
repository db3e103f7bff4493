#pragma once
// What the harvester and opponents worlds start from: a scene with configuration, a pooler and a
// sheaf manager, and the harvester settings from the game's assets. The process-wide match state
// is reset on both ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/ProcessState.h"
#include "game/field/SheafManager.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/Steerer.h"
#include "game/records/GameConfigManage.h"
#include "game/records/GameLayers.h"
#include "game/records/PlantData.h"

namespace gametest {

class MatchWorld {
public:
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    void Frame(float dt = 1.0f / 60) { engine::FrameLoop::RunFrame(*scene, dt); }
    void RunFor(float seconds, float dt = 1.0f / 60) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Frame(dt);
    }

    std::unique_ptr<engine::Scene> scene;
    game::GameConfigManage* config = nullptr;
    game::GenericPooler* pooler = nullptr;
    game::SheafManager* sheaves = nullptr;
    game::HarvesterTemplate::Settings settings;

protected:
    // `seed` seeds the shared random source at both resets.
    MatchWorld(const std::string& sceneName, std::uint32_t seed) : _seed(seed) {
        game::ProcessState::Reset(_seed);
        game::UpdateSystem::Init();
        scene = std::make_unique<engine::Scene>(sceneName);
        engine::Scene::SetActive(scene.get());
        game::GameLayers::Define();
        config = &scene->CreateGameObject("Config").AddComponent<game::GameConfigManage>();
        pooler = &scene->CreateGameObject("Pooler").AddComponent<game::GenericPooler>();
        sheaves = &scene->CreateGameObject("Sheaves").AddComponent<game::SheafManager>();
        settings = game::HarvesterTemplate::Load();
    }
    ~MatchWorld() = default;

    // Takes the scene down and resets the state. A world calls it first thing in its destructor,
    // so what it adds (plant kinds, templates) outlives the scene's objects.
    void TearDown() {
        scene.reset();
        engine::Scene::SetActive(nullptr);
        game::ProcessState::Reset(_seed);
        engine::Physics::Reset();
    }

    // A harvester at `position` facing `course`, built like the game's with `truckTemplate` (null:
    // no trucks) and a harvest burst for each of `kinds`; not running.
    game::HarvesterMachine& BuildHarvester(const std::string& name, const engine::Prefab* truckTemplate,
                                           bool player, const std::vector<game::PlantData*>& kinds,
                                           engine::Vector3 position, float course) {
        auto& root = scene->CreateGameObject(name);
        root.SetActive(false);
        game::HarvesterTemplate::Build(root, settings, truckTemplate, player, kinds);
        root.transform().SetPositionAndRotation(position, engine::math::Euler(0, course, 0));
        root.SetActive(true);
        auto* harvester = root.GetComponent<game::HarvesterMachine>();
        harvester->m_Steerer->SetCourse(course, true);
        return *harvester;
    }

private:
    std::uint32_t _seed;
};

} // namespace gametest
