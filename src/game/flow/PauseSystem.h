#pragma once
// Pauses game time when the application is left during a match; only the pause screen resumes it.
#include "engine/core/Component.h"

namespace game {

class PauseSystem : public engine::Component {
public:
    explicit PauseSystem(engine::GameObject& owner) : engine::Component(owner) {}
    void Awake() override;
    bool GameplayRunning() const { return _gameplayRunning; }

private:
    void OnLeaving();
    bool _gameplayRunning = false;
};

} // namespace game
