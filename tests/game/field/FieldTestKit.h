#pragma once
// What the field's tests share: a clean process-wide state per test and plant kinds whose templates
// come from the real content code.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "game/content/PlantTemplates.h"
#include "game/content/ProcessState.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/TemplateRegistry.h"
#include "game/records/PlantData.h"

namespace fieldtest {

// Resets every static the field touches; owns the scene so it dies before the physics world does.
struct CleanField {
    CleanField() {
        engine::Log::SetConsoleSink(false);
        Reset();
        game::PlantTemplates::DefineLayers();
        scene = std::make_unique<engine::Scene>("Field");
    }
    ~CleanField() {
        scene.reset();
        Reset();
    }
    static void Reset() {
        game::ProcessState::Reset(7);
        engine::Physics::Reset();
    }
    std::unique_ptr<engine::Scene> scene;
};

// A kind named `id` worth `cost` a plant, its templates registered as the game makes them, with a
// square tile of `perSide` x `perSide` plants.
inline std::unique_ptr<game::PlantData> MakeKind(const std::string& id, std::int64_t cost, int perSide,
                                                 bool canBeInclined = true) {
    auto kind = std::make_unique<game::PlantData>(id);
    kind->_plantCost = cost;
    kind->_canBeInclined = canBeInclined;
    kind->_plantTileTemplate = id + "/tile";
    kind->_plantTemplates = {{id + "/plant_a", 60}, {id + "/plant_b", 40}};
    kind->_sheafTemplate = id + "/sheaf";
    kind->_cartProp = id + "/cart";
    game::PlantTileSettings tile;
    tile.kind = id;
    tile.plantsCountX = perSide;
    tile.plantsCountZ = perSide;
    game::PlantTemplates::Register(*kind, tile);
    return kind;
}

} // namespace fieldtest
