#pragma once
// Fades a UI group's opacity to `_aState` or `_bState` after that end's delay, on its own clock by
// default, and switches the group's object and interactivity at the ends as authored. The group is
// reached through property targets, which the UI binds.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/framework/ABTweenerBase.h"
#include "game/framework/TweenType.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class ABCanvasFader : public ABTweenerBase {
public:
    using ABTweenerBase::ABTweenerBase;

    float _aState = 0; // opacity at A
    bool _enableGOOnA = false;
    bool _disableGOOnA = false;
    bool _enableInteractivityOnA = false;
    bool _disableInteractivityOnA = false;
    float _delayBeforeA = 0;
    float _bState = 1; // opacity at B
    bool _enableGOOnB = false;
    bool _disableGOOnB = false;
    bool _enableInteractivityOnB = false;
    bool _disableInteractivityOnB = false;
    float _delayBeforeB = 0;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeedToA = 1; // a duration for Lerp, a speed per second otherwise
    float _durationSpeedToB = 1;
    float _tolerance = 0;
    bool _ignoreUpdateimeScale = true;
    engine::Ref<engine::GameObject> _cgGO;
    engine::TweenTarget<float> _cg;            // the group's opacity
    engine::TweenTarget<bool> _cgInteractable; // the group's interactivity

    void OnSystemUpdate(float deltaTime) override;

private:
    void Do(ABState end) override;
    // Opacity and switches of that end; no signal, CurrentState as it was.
    void Force(ABState end) override;
    void ApplySwitches(ABState end);
    void SetActive(bool active);
    void SetInteractable(bool interactable);

    float _durationSpeed = 1;
    float _destAlpha = 0;
};

} // namespace game
