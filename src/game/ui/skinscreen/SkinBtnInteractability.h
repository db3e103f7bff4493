#pragma once
// Keeps the skin screen's open button from taking presses while the main menu is busy: while its
// field list moves or its earned plants fly home.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class SkinBtnInteractability : public engine::Component {
public:
    explicit SkinBtnInteractability(engine::GameObject& owner) : engine::Component(owner) {
        WantUpdates(kUpdate);
    }

    // Authored: the main menu's field list and plant flight (either may be unset), and the button.
    std::function<bool()> listMoving;
    std::function<bool()> plantsFlying;
    engine::Ref<engine::Button> button;

    void Update() override;
};

} // namespace game
