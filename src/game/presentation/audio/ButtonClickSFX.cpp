/*
 * Subscribes to the given button, or else to the one on its own object, and fires
 * Hub::PlayBtnClick at each click; without a button it does nothing.
 */
#include "game/presentation/audio/ButtonClickSFX.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/records/Hub.h"

namespace game {

ButtonClickSFX::ButtonClickSFX(engine::GameObject& owner, engine::Button* button) : Component(owner) {
    _button = button ? button : owner.GetComponent<engine::Button>();
    if (engine::Button* b = _button.Get())
        Bind(b->onClick.Subscribe([](const engine::Unit&) { Hub::PlayBtnClick.Fire(); }));
}

} // namespace game
