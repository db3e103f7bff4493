/*
 * Switches a preview's root view, keeping the active flag even when no root is set.
 */
#include "game/ui/skinscreen/Preview.h"

#include "engine/core/GameObject.h"

namespace game {

void Preview::Show() {
    _isActive = true;
    if (engine::GameObject* root = _root.Get()) root->SetActive(true);
}

void Preview::Hide() {
    _isActive = false;
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
}

} // namespace game
