#pragma once
// Put next to a button: its clicks sound the button click.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class ButtonClickSFX : public engine::Component {
public:
    // Listens to the button on the same object (or the one given).
    explicit ButtonClickSFX(engine::GameObject& owner, engine::Button* button = nullptr);

    engine::Ref<engine::Button> _button;
};

} // namespace game
