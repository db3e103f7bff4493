#pragma once
// Stands in for the harvester in the steering tests: the three things a steerer reads from it.
#include "engine/core/Component.h"
#include "game/field/CloseWalls.h"
#include "game/harvester/Steerer.h"

namespace steeringtest {

struct TestHarvester : engine::Component, game::Steerer::IHarvester {
    explicit TestHarvester(engine::GameObject& owner) : engine::Component(owner) {}
    float speed = 6.2831855f; // one turn per second at a radius of 1
    bool running = true;
    game::CloseWalls walls;
    float Speed() const override { return speed; }
    bool IsRunning() const override { return running; }
    const game::CloseWalls* NearWalls() const override { return &walls; }
};

} // namespace steeringtest
