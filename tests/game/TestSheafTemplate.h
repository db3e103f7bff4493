#pragma once
// A bare sheaf template for the match tests: the body, box and resource a dropped sheaf needs,
// without the game's model.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/field/HarvestResource.h"
#include "game/field/Sheaf.h"
#include "game/field/TemplateRegistry.h"
#include "game/records/GameLayers.h"
#include "game/records/PlantData.h"

namespace gametest {

// Registers `name` as a sheaf of `kind` on the Sheaf layer.
inline void AddTestSheafTemplate(const std::string& name, game::PlantData* kind) {
    game::TemplateRegistry::Add(name, [kind](engine::GameObject& root) {
        root.SetLayer(game::GameLayers::Layer(game::GameLayers::Sheaf));
        auto& body = root.AddComponent<engine::Rigidbody>();
        auto& collider = root.AddComponent<engine::BoxCollider>();
        auto& sheaf = root.AddComponent<game::Sheaf>();
        sheaf._rigidbody = &body;
        sheaf._collider = &collider;
        auto& resource = root.AddComponent<game::HarvestResource>();
        resource._plantData = kind;
        resource._isSheaf = true;
        resource._sheaf = &sheaf;
    });
}

} // namespace gametest
