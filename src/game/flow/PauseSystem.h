#pragma once
// Pauses game time when the application is left during a match, or when Escape is pressed in one; the
// pause screen resumes it (and so does Escape again).
#include "engine/core/Component.h"

namespace game {

class PauseSystem : public engine::Component {
public:
    explicit PauseSystem(engine::GameObject& owner) : engine::Component(owner) {}
    void Awake() override;
    bool GameplayRunning() const { return _gameplayRunning; }

private:
    void OnLeaving();
    void OnEscape();
    bool _gameplayRunning = false;
    bool _paused = false;
};

} // namespace game
