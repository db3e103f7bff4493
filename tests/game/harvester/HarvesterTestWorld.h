#pragma once
// A scene for the harvester tests: configuration, a pooler, a sheaf manager, two plant kinds with
// sheaf and cargo templates, the truck template and harvesters built from the game's assets.
// Every process-wide state the harvester touches is reset on both ends.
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
#include "game/content/TruckTemplate.h"
#include "game/field/HarvestResource.h"
#include "game/field/Prop.h"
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
#include "game/harvester/TruckTrail.h"
#include "game/records/GameConfigManage.h"
#include "game/records/GameLayers.h"
#include "game/records/PlantData.h"

namespace harvtest {

// Stands in for a skin object: records what the harvester asks of it.
struct FakeSkin : engine::Component, game::IHarvesterSkin {
    explicit FakeSkin(engine::GameObject& owner) : engine::Component(owner) {}
    engine::Ref<engine::Transform> anchor;
    std::vector<float> alphas;
    std::vector<std::pair<int, bool>> reels; // level, forced
    bool shown = true;
    int reelStops = 0;
    bool engineStarted = false;
    bool decommissioned = false;

    engine::Transform* TrailAnchor() const override { return anchor.Get(); }
    void AttachTo(engine::Transform& parent) override { transform().SetParent(&parent, false); }
    void SetActive(bool state) override { shown = state; }
    void SetReel(int forLevel, bool force) override { reels.emplace_back(forLevel, force); }
    void StopCurrentReel(bool) override { ++reelStops; }
    void StartEngine() override { engineStarted = true; }
    void SetAlpha(const engine::MaterialPropertyBlock&, float alpha) override { alphas.push_back(alpha); }
    void Decommission() override { decommissioned = true; }
};

class HarvesterWorld : public gametest::MatchWorld {
public:
    explicit HarvesterWorld(std::int64_t plantCost = 500) : MatchWorld("HarvesterTest", 7) {
        kindA = MakeKind("wheat", plantCost);
        kindB = MakeKind("corn", plantCost);
        truckTemplate =
            &game::TruckTemplate::Register(game::TruckTemplate::Load(), {kindA.get(), kindB.get()});
    }
    ~HarvesterWorld() { TearDown(); }

    // A harvester at `position` facing `course`, built like the game's; not running.
    game::HarvesterMachine& MakeHarvester(const std::string& name, bool player = false,
                                          engine::Vector3 position = engine::Vector3(0), float course = 0) {
        return BuildHarvester(name, truckTemplate, player, {kindA.get(), kindB.get()}, position, course);
    }

    // A fake skin with its trail anchor `anchorZ` behind the harvester, attached to it.
    FakeSkin& AttachFakeSkin(game::HarvesterMachine& harvester, float anchorZ = -1.8f) {
        auto& object = scene->CreateGameObject("Skin");
        auto& skin = object.AddComponent<FakeSkin>();
        auto& anchor = scene->CreateGameObject("Anchor", &object.transform());
        anchor.transform().SetLocalPosition({0, 0, anchorZ});
        skin.anchor = &anchor.transform();
        harvester.SetSkinObject(&skin);
        return skin;
    }

    // A plant of `kind` standing at `position`, as a trigger on the Plant layer.
    game::HarvestResource& MakePlant(game::PlantData& kind, engine::Vector3 position = engine::Vector3(0)) {
        auto& plant = scene->CreateGameObject("Plant");
        plant.SetLayer(game::GameLayers::Layer(game::GameLayers::Plant));
        plant.transform().SetPosition(position);
        auto& collider = plant.AddComponent<engine::SphereCollider>();
        collider.SetIsTrigger(true);
        auto& resource = plant.AddComponent<game::HarvestResource>();
        resource._plantData = &kind;
        return resource;
    }

    // A sheaf of `kind` worth `value`, handed out by the sheaf manager.
    game::HarvestResource& MakeSheaf(game::PlantData& kind, std::int64_t value, engine::Vector3 position) {
        game::Sheaf* sheaf = sheaves->SpawnSheaf(kind);
        sheaf->Initialize(position, engine::math::Identity, value);
        return *sheaf->GetComponent<game::HarvestResource>();
    }

    // The sheaves handed out since the start, as (kind, value).
    std::vector<std::pair<const game::PlantData*, std::int64_t>> Drops() const {
        std::vector<std::pair<const game::PlantData*, std::int64_t>> out;
        for (auto& s : sheaves->SpawnedSheaves())
            if (s) out.emplace_back(s->GetComponent<game::HarvestResource>()->GetPlantData(), s->DropValue());
        return out;
    }

    std::shared_ptr<game::PlantData> kindA, kindB;
    const engine::Prefab* truckTemplate = nullptr;

private:
    std::shared_ptr<game::PlantData> MakeKind(const std::string& id, std::int64_t cost) {
        auto kind = std::make_shared<game::PlantData>(id);
        kind->_plantCost = cost;
        kind->_sheafTemplate = "test/" + id + "/sheaf";
        kind->_cartProp = "test/" + id + "/prop";
        gametest::AddTestSheafTemplate(kind->_sheafTemplate, kind.get());
        game::TemplateRegistry::Add(kind->_cartProp,
                                    [](engine::GameObject& root) { root.AddComponent<game::Prop>(); });
        return kind;
    }
};

} // namespace harvtest
