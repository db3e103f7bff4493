#pragma once
// Frees memory when the game returns to the main menu: idle pooled objects and cached texts go,
// one update pass after the menu transition so it never runs inside it.
#include "engine/core/Component.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class CleanupSystem : public engine::Component, public IUpdatable {
public:
    static constexpr int FrameDelay = 1;

    explicit CleanupSystem(engine::GameObject& owner) : engine::Component(owner) {}
    void Awake() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

    int Cleanups() const { return _cleanups; }

private:
    void DoCleanup();
    int _frameLeft = 0;
    int _cleanups = 0;
};

} // namespace game
