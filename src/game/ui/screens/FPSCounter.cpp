/*
 * Turns one frame's delta into a whole-number rate each time the countdown runs out; the cast
 * truncates, so 0.017 s shows 58.
 */
#include "game/ui/screens/FPSCounter.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"

namespace game {

void FPSCounter::Update() {
    _countdown -= engine::Time::deltaTime;
    if (_countdown > 0) return;
    _countdown = _refreshPeriod;
    // A paused frame has no rate.
    if (engine::Time::deltaTime > 0 && text)
        text->SetText(StringCache::CachedString(static_cast<int>(1.0f / engine::Time::deltaTime)));
}

} // namespace game
