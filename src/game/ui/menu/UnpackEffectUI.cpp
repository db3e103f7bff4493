/*
 * Replays a grow-and-fade each time the object is enabled, then disables the object when the
 * growth ends.
 */
#include "game/ui/menu/UnpackEffectUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void UnpackEffectUI::OnEnable() {
    // A tween left from an earlier enable would otherwise write the same scale as the new one.
    engine::Tween::Kill(transform());
    engine::Tween::Scale(transform(), engine::Vector3(endScale), duration)
        .SetFrom(engine::Vector3(0.3f))
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([this] { gameObject().SetActive(false); });
    if (engine::CanvasGroup* g = group.Get()) {
        engine::Tween::Kill(*g);
        g->SetAlpha(1);
        engine::Ref<engine::CanvasGroup> ref = g;
        engine::TweenTarget<float> alpha{ref, [ref] { return ref ? ref->alpha() : 0.0f; },
                                         [ref](const float& a) {
                                             if (ref) ref->SetAlpha(a);
                                         }};
        // The fade waits 40% of the duration and takes the other 60%: at 0.7 s it runs from 0.28 s
        // to 0.7 s, ending with the growth.
        engine::Tween::Fade(alpha, 0, duration * 0.6f).SetDelay(duration * 0.4f);
    }
}

} // namespace game
