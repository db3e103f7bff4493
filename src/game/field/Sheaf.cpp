/*
 * Runs a dropped sheaf from launch to rest. Initialize makes it a moving body and joins the update
 * loop; each update runs down its life time, and once IsActive turns false the sheaf becomes a
 * still trigger and leaves the loop.
 */
#include "game/field/Sheaf.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {
constexpr float kRestSpeedSquared = 0.01f; // 0.1 units a second
}

void Sheaf::Initialize(const engine::Vector3& position, const engine::Quaternion& rotation,
                       std::int64_t dropValue) {
    // Keeps the sheaf active through its first update, since its speed is zeroed below and it
    // would otherwise count as resting if its life time were 0.
    _firstSkip = true;
    transform().SetPositionAndRotation(position, rotation);
    transform().SetLocalScale(engine::Vector3(1));
    _dropValue = dropValue;
    EnableRigidbody();
    // A recycled sheaf may have been gathered mid-flight; it must not take that speed into its new drop.
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(engine::Vector3(0));
        body->SetAngularVelocity(engine::Vector3(0));
    }
    // A sheaf launched again while still updating must not be registered twice.
    if (!_inUpdate) {
        _inUpdate = true;
        UpdateSystem::StartUpdate(this);
    }
}

void Sheaf::EnableRigidbody() {
    if (engine::Collider* collider = _collider.Get()) collider->SetIsTrigger(false);
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
}

void Sheaf::DisableRigidbody() {
    if (engine::Collider* collider = _collider.Get()) collider->SetIsTrigger(true);
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
}

bool Sheaf::IsActive() const {
    if (_firstSkip || _lifeTime > 0) return true;
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return false;
    return engine::math::SqrMagnitude(body->velocity()) > kRestSpeedSquared;
}

engine::Vector3 Sheaf::Position() const {
    return transform().position();
}

void Sheaf::SetPosition(const engine::Vector3& position) {
    transform().SetPosition(position);
}

void Sheaf::OnSystemUpdate(float deltaTime) {
    // The upper bound is never below 0, which std::clamp needs: a life time of -1 becomes 0, and
    // 0.01 less a 0.02 step also ends at 0.
    _lifeTime = std::clamp(_lifeTime - deltaTime, 0.0f, std::max(_lifeTime, 0.0f));
    if (!IsActive()) {
        DisableRigidbody();
        LeaveUpdateLoop();
    }
    // Cleared after the IsActive check, so the skip covers exactly one update.
    _firstSkip = false;
}

void Sheaf::Commission() {
    PoolElement::Commission();
    _dropValue = 0;
}

void Sheaf::Decommission() {
    if (!IsCommissioned()) return;
    PoolElement::Decommission();
}

void Sheaf::OnDisable() {
    LeaveUpdateLoop();
}

void Sheaf::OnDestroy() {
    LeaveUpdateLoop();
    PoolElement::OnDestroy();
}

// The flag makes repeated calls harmless: settling, disabling and destroying may follow one
// another.
void Sheaf::LeaveUpdateLoop() {
    if (!_inUpdate) return;
    _inUpdate = false;
    UpdateSystem::StopUpdate(this);
}

} // namespace game
