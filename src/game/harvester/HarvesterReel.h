#pragma once
// The rotating cutting reel at the front of a harvester skin. Its collider is what cuts plants, so
// it is on only while the reel runs. A skin carries one reel per harvester level; the new reel of a
// level-up grows in with its A/B scaler.
//
// The component sits on an object that stays active; `_root` (shown and hidden) is below it, so
// hiding the reel never hides the component.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class ABScaler;

class HarvesterReel : public engine::Component, public ILateUpdatable {
public:
    explicit HarvesterReel(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    bool _canRotate = true;
    float reelRPM = 30;
    engine::Vector3 rotationAxis{1, 0, 0};
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Transform> _reelTransform;

    bool CanRotate() const { return _canRotate; }
    void SetCanRotate(bool canRotate) { _canRotate = canRotate; }
    engine::GameObject* Root() const { return _root.Get(); }
    float Angle() const { return _angle; }

    void SetTweener(ABScaler* tweener);
    void SetCollider(engine::Collider* collider);
    void SetRoot(engine::GameObject* root) { _root = root; }

    // Shows the reel and turns its collider on; spins it when it may rotate.
    void StartReel();
    void StopReel(bool hide);
    void Hide();
    // Snaps to the small end, then grows to full size (only with a tweener).
    void PlayScaleAnim();
    // Full size at once (only with a tweener).
    void ForceScale();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemLateUpdate(float deltaTime) override;

private:
    engine::Ref<engine::Collider> _reelCollider;
    engine::Ref<ABScaler> _scaleTweener;
    bool _hasTweener = false;
    float _angle = 0;
};

} // namespace game
