/*
 * Moves a target's local height along a curve, once per frame while playing. The playing flag
 * outlives a disable, so OnEnable can resume the bob, and the phase is kept across StopAnim.
 */
#include "game/harvester/EngineAnimation.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

void EngineAnimation::StartAnim() {
    if (!_target) return;
    _playingAnim = true;
    UpdateSystem::StartUpdate(this);
}

void EngineAnimation::StopAnim() {
    UpdateSystem::StopUpdate(this);
    _playingAnim = false;
}

void EngineAnimation::OnEnable() {
    if (_playingAnim) UpdateSystem::StartUpdate(this);
}

void EngineAnimation::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void EngineAnimation::OnDestroy() {
    UpdateSystem::StopUpdate(this);
}

void EngineAnimation::OnSystemUpdate(float deltaTime) {
    engine::Transform* target = _target.Get();
    if (!target) return;
    float u = 0;
    if (_period > 0) {
        const float t = _acc + deltaTime;
        // Wraps by whole periods, so long frames work too: with period 1, 0.9 + 0.3 gives 0.2. The
        // clamp catches rounding.
        _acc = engine::math::Clamp(t - std::floor(t / _period) * _period, 0.0f, _period);
        u = engine::math::Clamp01(_acc / _period);
    }
    engine::Vector3 p = target->localPosition();
    p.y = _initialLocalPos.y + _yPos.Evaluate(u) * _power;
    target->SetLocalPosition(p);
}

} // namespace game
