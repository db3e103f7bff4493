#pragma once
// Scales `_objToScale` between `_scaleA` and `_scaleB`, after the delay of that end, on its own
// clock by default (`_ignoreUpdateTimeScale`). With `_loop` it bounces between the ends,
// `_loopCount` more times or forever. Only the reached signals fire, and an arrival at the end
// already recorded is silent.
#include "engine/core/Transform.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABScaler : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    engine::Vector3 _scaleA{0};
    engine::Vector3 _scaleB{0};
    TweenType _tweenType = TweenType::MoveTowards;
    engine::Ref<engine::Transform> _objToScale;
    bool _loop = false;
    bool _infiniteLoop = false;
    int _loopCount = 0;
    float _durationToA = 0; // for MoveTowards a speed in scale units per second
    float _durationToB = 0;
    float _tolerance = 0;
    float _sqrTolerance = 0.1f;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    bool _ignoreUpdateTimeScale = true;

    int LoopCount() const { return _loopCountLeft; }
    void SetLoopCount(int count) { _loopCountLeft = count; }
    bool Looping() const { return _loop; }
    TweenType GetTweenType() const { return _tweenType; }
    void SetTweenType(TweenType type) { _tweenType = type; }
    float DurationToA() const { return _durationToA; }
    void SetDurationToA(float duration) { _durationToA = duration; }
    float DurationToB() const { return _durationToB; }
    void SetDurationToB(float duration) { _durationToB = duration; }
    // Setting the end being headed to retargets the leg from the current scale.
    engine::Vector3 ScaleA() const { return _scaleA; }
    void SetScaleA(const engine::Vector3& scale);
    engine::Vector3 ScaleB() const { return _scaleB; }
    void SetScaleB(const engine::Vector3& scale);

    void OnSystemUpdate(float deltaTime) override;
    // Stops, unlike a mover.
    void OnDisable() override;

private:
    void Do(ABState end) override;
    // Stop, then the authored scale as it is (not clamped).
    void Force(ABState end) override;
    void SetUpLeg(ABState end);
    // Silent at the end already recorded.
    void Reached(ABState end, bool forced);
    // After a looped arrival: stop when no repeat is left, else use one.
    void CountLoop();

    bool _aScale = false;
    bool _bScale = false;
    engine::Vector3 _destScale{0};
    engine::Vector3 _startScale{0};
    float _scaleDuration = 0;
    int _loopCountLeft = 0;
};

} // namespace game
