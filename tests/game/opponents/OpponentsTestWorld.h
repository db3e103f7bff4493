#pragma once
// A scene for the opponents' tests: configuration, a pooler, a sheaf manager with one plant kind,
// a play field whose spawn points and bot count a test chooses, harvesters built from the game's
// harvester asset, walls, truck parts and sheaves to put around them. Every process-wide state the
// opponents touch is reset on both ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/tween/Tween.h"
#include "game/content/ProcessState.h"
#include "game/MatchTestWorld.h"
#include "game/TestSheafTemplate.h"
#include "game/content/HarvesterTemplate.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlayField.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/ComponentLookup.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/harvester/Steerer.h"
#include "game/harvester/TruckPart.h"
#include "game/opponents/HarvesterSpawner.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/GameConfigManage.h"
#include "game/records/GameLayers.h"
#include "game/records/PlantData.h"
#include "game/skins/SkinSystem.h"

namespace opptest {

class World : public gametest::MatchWorld {
public:
    World() : MatchWorld("OpponentsTest", 11) {
        engine::Log::SetConsoleSink(false);
        kind = std::make_shared<game::PlantData>("wheat");
        kind->_sheafTemplate = "test/wheat/sheaf";
        gametest::AddTestSheafTemplate(kind->_sheafTemplate, kind.get());
    }
    ~World() { TearDown(); }

    // A harvester at `position` facing `course`, built like the game's, without trucks.
    game::HarvesterMachine& MakeHarvester(const std::string& name,
                                          engine::Vector3 position = engine::Vector3(0), float course = 0,
                                          bool player = false) {
        return BuildHarvester(name, nullptr, player, {}, position, course);
    }
    // The same, running.
    game::HarvesterMachine& MakeRunningHarvester(const std::string& name,
                                                 engine::Vector3 position = engine::Vector3(0),
                                                 float course = 0) {
        game::HarvesterMachine& h = MakeHarvester(name, position, course);
        h.Run();
        h.m_Steerer->SetCourse(course, true);
        return h;
    }

    // The bot template the pools copy: a bare harvester is all the spawner needs.
    const engine::Prefab& BotTemplate() {
        if (!_botTemplate)
            _botTemplate = std::make_unique<engine::Prefab>(
                "test/bot", [](engine::GameObject& root) { root.AddComponent<game::HarvesterMachine>(); });
        return *_botTemplate;
    }

    // A play field with spawn points at `points` (each facing +Z) and `bots` bots.
    game::PlayField& MakeField(const std::vector<engine::Vector3>& points, int bots) {
        auto& root = scene->CreateGameObject("Field");
        auto& field = root.AddComponent<game::PlayField>();
        for (const auto& p : points) {
            auto& dot = scene->CreateGameObject("SpawnDot", &root.transform());
            dot.transform().SetPosition(p);
            field.harvesterSpawnDots.emplace_back(&dot.transform());
        }
        SetBots(field, bots);
        return field;
    }
    void SetBots(game::PlayField& field, int bots) {
        levels = std::make_unique<game::LevelsSettings>();
        game::LevelData level;
        level.LevelId = "test";
        level.botsCount = bots;
        levels->levels.push_back(level);
        engine::Log::SetEnabled(false); // a level without plants complains; not what these tests are about
        field.GenerateField(*levels, "test");
        engine::Log::SetEnabled(true);
    }

    // A solid box on `layer` centred at `center`, seen by rays at once.
    engine::BoxCollider& MakeBox(const char* layer, engine::Vector3 center, engine::Vector3 size) {
        auto& box = scene->CreateGameObject(layer);
        box.SetLayer(game::GameLayers::Layer(layer));
        box.transform().SetPosition(center);
        auto& collider = box.AddComponent<engine::BoxCollider>();
        collider.SetSize(size);
        engine::Physics::SyncTransforms();
        return collider;
    }
    // A truck part on the Truck layer heading along `course`, listed for the bots' scans.
    game::TruckPart& MakeTruck(engine::Vector3 position, float course) {
        auto& truck = scene->CreateGameObject("Truck");
        truck.SetLayer(game::GameLayers::Layer(game::GameLayers::Truck));
        truck.transform().SetPositionAndRotation(position, engine::math::Euler(0, course, 0));
        auto& collider = truck.AddComponent<engine::BoxCollider>();
        collider.SetIsTrigger(true);
        collider.SetSize({1.8f, 1.6f, 2.6f});
        collider.SetCenter({0, 0.8f, 0});
        auto& part = truck.AddComponent<game::TruckPart>();
        game::HarvesterObjSystem::AddObject(&part);
        engine::Physics::SyncTransforms();
        return part;
    }
    // A resting sheaf handed out by the sheaf manager.
    engine::Transform& MakeSheaf(engine::Vector3 position) {
        game::Sheaf* sheaf = sheaves->SpawnSheaf(*kind);
        sheaf->Initialize(position, engine::math::Identity, 100);
        sheaf->DisableRigidbody();
        return sheaf->transform();
    }

    std::shared_ptr<game::PlantData> kind;
    std::unique_ptr<game::LevelsSettings> levels;

private:
    std::unique_ptr<engine::Prefab> _botTemplate;
};

} // namespace opptest
