#pragma once
// Throws one burst from its particle system the frame after its object is shown, so an effect
// under a wreck fires on every death, after the wreck has taken its colours.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BurstOnEnable : public engine::Component, public IUpdatable {
public:
    explicit BurstOnEnable(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::ParticleSystem> _system; // the one on this object when unset
    int _count = 24;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;
};

} // namespace game
