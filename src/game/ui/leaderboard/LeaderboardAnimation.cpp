/*
 * Runs a timed place counter and then the landing of the row. AnimateToPosition registers for
 * updates, and OnSystemUpdate interpolates until the duration is used up, then unregisters itself.
 * CompleteAt starts the glide, and the mover's B event sends the scale tweener back to A.
 */
#include "game/ui/leaderboard/LeaderboardAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/ABAnchoredMover.h"
#include "game/framework/StringCache.h"
#include "game/ui/leaderboard/LeaderboardItem.h"

namespace game {

void LeaderboardAnimation::Awake() {
    if (_mover)
        Bind(_mover->OnBReached.Subscribe([this](const bool&) {
            if (_scaleUp) _scaleUp->DoA();
        }));
}

void LeaderboardAnimation::AnimateToPosition(int from, int to, float duration) {
    _from = from;
    _to = to;
    if (from == to) return;
    if (_scaleUp) _scaleUp->DoB();
    _duration = duration;
    _elapsed = 0;
    _counting = true;
    UpdateSystem::StartUpdate(this);
}

void LeaderboardAnimation::OnSystemUpdate(float deltaTime) {
    _elapsed += deltaTime;
    // A duration of 0 or less finishes the count on its first update.
    const float t = _duration > 0 ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
    // Rounding up keeps a falling count from showing its target early: from 10 to 4, t = 0.9 gives
    // 4.6 and shows 5, and 4 appears only at t = 1.
    Show(static_cast<int>(std::ceil(static_cast<float>(_from) + static_cast<float>(_to - _from) * t)));
    if (t >= 1) {
        _counting = false;
        UpdateSystem::StopUpdate(this);
    }
}

void LeaderboardAnimation::Show(int position) {
    _shown = position;
    if (_positionText) _positionText->SetText(StringCache::CachedString(position));
}

void LeaderboardAnimation::CompleteAt(engine::Vector2 position) {
    // Without a mover no B event will come, so the row is placed and scaled back here.
    if (!_mover) {
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
        if (_scaleUp) _scaleUp->DoA();
        return;
    }
    if (auto* rect = GetComponent<engine::RectTransform>()) _mover->_initialA = rect->anchoredPosition();
    _mover->_destinationB = position;
    _mover->ForceA();
    _mover->DoB();
}

void LeaderboardAnimation::OnDisable() {
    _counting = false;
    UpdateSystem::StopUpdate(this);
}

} // namespace game
