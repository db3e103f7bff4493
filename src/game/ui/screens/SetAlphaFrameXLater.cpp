/*
 * Applies _alpha on the _afterFrame-th Update after each enable, the first one by default, then
 * idles until enabled again.
 */
#include "game/ui/screens/SetAlphaFrameXLater.h"

#include "engine/ui/CanvasGroup.h"

namespace game {

void SetAlphaFrameXLater::OnEnable() {
    if (group) group->SetAlpha(_initialAlpha);
    _frames = 0;
    _done = false;
}

void SetAlphaFrameXLater::Update() {
    if (_done || ++_frames < _afterFrame) return;
    if (group) group->SetAlpha(_alpha);
    _done = true;
}

} // namespace game
