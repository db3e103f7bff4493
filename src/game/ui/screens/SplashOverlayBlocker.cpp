/*
 * Polls splashFinished each Update and switches the root off once it answers true.
 */
#include "game/ui/screens/SplashOverlayBlocker.h"

#include "engine/core/GameObject.h"

namespace game {

void SplashOverlayBlocker::Update() {
    if (_done || (splashFinished && !splashFinished())) return;
    if (root) root->SetActive(false);
    _done = true;
}

} // namespace game
