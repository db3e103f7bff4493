/*
 * Shows and spins one reel, keeping its collider in step with it. Awake puts it in the stopped,
 * hidden state; StartReel then joins the late updates that advance the angle, and StopReel,
 * OnDisable or OnDestroy leaves them. The angle survives a stop, so a restarted reel carries on
 * from where it stood.
 */
#include "game/harvester/HarvesterReel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/framework/ABScaler.h"

namespace game {

void HarvesterReel::SetTweener(ABScaler* tweener) {
    _scaleTweener = tweener;
    _hasTweener = tweener != nullptr;
}

void HarvesterReel::SetCollider(engine::Collider* collider) {
    _reelCollider = collider;
}

void HarvesterReel::Awake() {
    StopReel(true);
}

void HarvesterReel::StartReel() {
    if (engine::GameObject* root = _root.Get()) root->SetActive(true);
    if (engine::Collider* collider = _reelCollider.Get()) collider->SetEnabled(true);
    // The flag is read only here: a reel allowed to rotate after it has started stays still until
    // the next StartReel.
    if (_canRotate) UpdateSystem::StartLateUpdate(this);
}

void HarvesterReel::StopReel(bool hide) {
    if (hide) Hide();
    UpdateSystem::StopLateUpdate(this);
    if (engine::Collider* collider = _reelCollider.Get()) collider->SetEnabled(false);
}

void HarvesterReel::Hide() {
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
}

void HarvesterReel::PlayScaleAnim() {
    if (!_hasTweener) return;
    if (ABScaler* tweener = _scaleTweener.Get()) {
        tweener->ForceA();
        tweener->DoB();
    }
}

void HarvesterReel::ForceScale() {
    if (!_hasTweener) return;
    if (ABScaler* tweener = _scaleTweener.Get()) tweener->ForceB();
}

void HarvesterReel::OnDisable() {
    // Only the spin ends here; root and collider keep their state, and spinning again takes
    // another StartReel.
    UpdateSystem::StopLateUpdate(this);
}

void HarvesterReel::OnDestroy() {
    UpdateSystem::StopLateUpdate(this);
}

// At 30 RPM the rate is 30 / 60 * 360 = 180 degrees a second, so a 0.02 s frame adds 3.6 degrees.
void HarvesterReel::OnSystemLateUpdate(float deltaTime) {
    // Kept within a turn, so a long match loses no precision.
    _angle = std::fmod(_angle + deltaTime * (reelRPM / 60.0f * 360.0f), 360.0f);
    if (engine::Transform* spinning = _reelTransform.Get())
        spinning->SetLocalRotation(engine::math::AngleAxis(_angle, rotationAxis));
}

} // namespace game
