#pragma once
// Covers the screen at launch until the start-up splash has finished, then gets out of the way.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class SplashOverlayBlocker : public engine::Component {
public:
    explicit SplashOverlayBlocker(engine::GameObject& owner) : engine::Component(owner) {
        WantUpdates(kUpdate);
    }

    // Authored
    engine::Ref<engine::GameObject> root;
    // Whether the splash has finished; unset, the program has no splash of its own.
    std::function<bool()> splashFinished;

    void Update() override;

private:
    bool _done = false;
};

} // namespace game
