/*
 * Emits particles once per enable: OnEnable joins the update loop, and the first update leaves it
 * again before emitting.
 */
#include "game/presentation/BurstOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void BurstOnEnable::Awake() {
    if (!_system) _system = GetComponent<engine::ParticleSystem>();
}

void BurstOnEnable::OnEnable() {
    UpdateSystem::StartUpdate(this);
}

void BurstOnEnable::OnDisable() {
    // Being disabled before that first update cancels the burst.
    UpdateSystem::StopUpdate(this);
}

void BurstOnEnable::OnDestroy() {
    UpdateSystem::StopUpdate(this);
}

void BurstOnEnable::OnSystemUpdate(float) {
    UpdateSystem::StopUpdate(this);
    if (engine::ParticleSystem* ps = _system.Get()) ps->Emit(_count);
}

} // namespace game
