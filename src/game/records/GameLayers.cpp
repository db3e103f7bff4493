#include "game/records/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace game {

void GameLayers::Define() {
    const int harvester = engine::Layers::Define(Harvester);
    const int truck = engine::Layers::Define(Truck);
    const int plant = engine::Layers::Define(Plant);
    const int sheaf = engine::Layers::Define(Sheaf);
    const int obstacle = engine::Layers::Define(Obstacle);
    const int wall = engine::Layers::Define(Wall);
    const int ground = engine::Layers::Define(Ground);
    const int spawn = engine::Layers::Define(Spawn);
    const int wreck = engine::Layers::Define(Wreck);
    const int all[] = {0, harvester, truck, plant, sheaf, obstacle, wall, ground, spawn, wreck};
    auto ignore = [](int a, int b) { engine::Physics::IgnoreLayerCollision(a, b); };

    // Harvesters meet plants, sheaves, other harvesters and trucks; walls are kept by the bounds
    // test and seen by rays only. Trucks carry no body, so only harvesters ever touch them.
    for (int other : {obstacle, wall, ground}) ignore(harvester, other);
    for (int other : {truck, plant, sheaf, obstacle, wall, ground}) ignore(truck, other);
    for (int other : {plant, sheaf, obstacle, wall, ground}) ignore(plant, other);
    // Wreck parts fall onto the ground and bounce off walls, nothing else.
    for (int other : all) {
        ignore(spawn, other);
        if (other != 0 && other != obstacle && other != wall && other != ground && other != wreck)
            ignore(wreck, other);
    }
}

int GameLayers::Layer(const char* name) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
        Define();
        layer = engine::Layers::NameToLayer(name);
    }
    return layer;
}

std::uint32_t GameLayers::Mask(const char* name) {
    return engine::Layers::Mask(Layer(name));
}

} // namespace game
