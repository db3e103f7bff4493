#pragma once
// The up-and-down bob of a harvester skin's engine: its height follows `_yPos` over one period,
// scaled by `_power`, above the authored rest height.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/AnimationCurve.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Transform;
}

namespace game {

class EngineAnimation : public engine::Component, public IUpdatable {
public:
    explicit EngineAnimation(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _initialLocalPos{0}; // only y is used
    AnimationCurve _yPos = AnimationCurve::Linear(0, 0, 1, 1);
    float _power = 0.15f;
    float _period = 1;

    engine::Transform* Target() const { return _target.Get(); }
    bool IsPlaying() const { return _playingAnim; }

    // Nothing without a target.
    void StartAnim();
    void StopAnim();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    float _acc = 0;
    bool _playingAnim = false;
};

} // namespace game
