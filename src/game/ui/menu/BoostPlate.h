#pragma once
// The plate that tells what the skin group just unwrapped in the menu gives ("+3% more crops from
// every plant"). It pops in on GiftOpen and goes again when the list scrolls, a match starts or the
// skin screen opens. Its two ends: A folded away (scale 0), B shown (scale 1).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
} // namespace engine

namespace game {

class BoostDescriptionPlate;
class SkinData;
class SkinGroup;

class BoostPlate : public engine::Component {
public:
    explicit BoostPlate(engine::GameObject& owner) : engine::Component(owner) {}

    enum class State { A, B };

    // Authored
    engine::Ref<engine::GameObject> root;
    // The group's percentage and sentence in the skin's colour, as the skin screen tells them.
    engine::Ref<BoostDescriptionPlate> description;
    float tweenDuration = 0.3f;

    bool IsShown() const;
    State CurrentState() const { return _state; }
    bool IsRunning() const { return _running.IsActive(); }

    void OnGiftOpen(SkinGroup* group, SkinData* skin);
    // Folds an open plate away, unless it is already on its way to A.
    void Retreat();
    void ForceA();
    void DoA();
    void DoB();

    void Awake() override;

private:
    // Tweens the plate to `scale`, arriving in `state`.
    void Head(State state, const engine::Vector3& scale, engine::Ease ease);
    void Reached(State state, bool forced);
    State _state = State::A;
    State _heading = State::A;
    engine::TweenHandle _running;
};

} // namespace game
