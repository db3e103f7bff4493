/*
 * Sets the button's interactability anew each update from two optional checks.
 */
#include "game/ui/skinscreen/SkinBtnInteractability.h"

#include "engine/ui/Button.h"

namespace game {

void SkinBtnInteractability::Update() {
    engine::Button* target = button.Get();
    if (!target) return;
    // An unset check counts as not busy; calling an empty std::function would throw.
    const bool busy = (listMoving && listMoving()) || (plantsFlying && plantsFlying());
    target->SetInteractable(!busy);
}

} // namespace game
