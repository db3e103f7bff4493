/*
 * Drives a group of particle systems as one pooled effect. Two kinds of emission run side by side:
 * continuous play, switched per system by `_emissionStates`, and bursts that go through EmitAll.
 * In the pool cycle Commission restores the switches, DelayedDecommission turns play off, and
 * IsAvailable turns true once nothing plays and no particle is left. Null entries in `_ps` are
 * skipped, but keep their index so that it still matches `_emissionStates`.
 */
#include "game/presentation/ParticleObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleObject::Awake() {
    // Taken before any AttachTo, which puts this scale back on each attachment.
    _initialScale = transform().localScale();
    // Authored switches win; the missing tail is read from what plays now. With three systems and
    // one authored switch, entries 1 and 2 are filled here, a null system as off.
    if (_emissionStates.size() < _ps.size())
        for (std::size_t i = _emissionStates.size(); i < _ps.size(); ++i)
            _emissionStates.push_back(_ps[i] && _ps[i]->isPlaying());
}

void ParticleObject::SetPosition(const engine::Vector3& position) {
    transform().SetPosition(position);
}

void ParticleObject::SetPositionRotation(const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
}

void ParticleObject::EmitAll(const engine::Vector3& position, const engine::Vector3& rotation,
                             bool overrideRotation, int particleCount) {
    // The root goes to the origin first, then each system is placed by itself, so a pose left from
    // earlier use does not turn the systems that keep their own rotation.
    transform().SetPositionAndRotation(engine::Vector3(0), engine::math::Identity);
    for (auto& ref : _ps) {
        engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        engine::Transform& t = ps->transform();
        if (overrideRotation)
            t.SetPositionAndRotation(position, engine::math::Euler(rotation));
        else
            t.SetPosition(position);
        ps->Emit(particleCount);
    }
}

void ParticleObject::Emit(const engine::Transform& node, bool overrideRotation, int particleCount) {
    EmitAll(node.position(), node.eulerAngles(), overrideRotation, particleCount);
}

void ParticleObject::Emit(const engine::Vector3& position, const engine::Vector3& rotation,
                          bool overrideRotation, int particleCount) {
    EmitAll(position, rotation, overrideRotation, particleCount);
}

void ParticleObject::ShapeEmit(const engine::Vector3& position, const engine::Vector3& rotation,
                               bool overrideRotation, int particleCount) {
    // A system's shape is placed by its own node, so the shape and the parameters move together.
    EmitAll(position, rotation, overrideRotation, particleCount);
}

void ParticleObject::SetAsInfinityParticles() {
    for (auto& ref : _ps) {
        engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        ps->Stop();
        // With such a lifetime a burst does not run out, so IsAvailable stays false for as long as
        // its particles exist.
        ps->startLifetime = {1e20f, 1e20f};
        ps->looping = false;
        ps->worldSpace = true;
    }
}

void ParticleObject::ResetEmissionStates() {
    for (std::size_t i = 0; i < _ps.size(); ++i) {
        engine::ParticleSystem* ps = _ps[i].Get();
        if (!ps) continue;
        // A system without a switch counts as off, which happens when `_ps` grew after Awake.
        const bool on = i < _emissionStates.size() && _emissionStates[i];
        if (on)
            ps->Play();
        else
            ps->Stop();
    }
}

void ParticleObject::AttachTo(engine::Transform& parent) {
    engine::Transform& t = transform();
    t.SetParent(&parent, false);
    t.SetLocalPositionAndRotation(engine::Vector3(0), engine::math::Identity);
    // The scale is set anew instead of kept, so what an earlier parent did to it does not carry
    // over.
    t.SetLocalScale(_initialScale);
}

void ParticleObject::Detach() {
    transform().SetParent(nullptr, true);
}

void ParticleObject::DelayedDecommission() {
    // The object stays commissioned here; particles already emitted live on, and IsAvailable
    // reports the end.
    for (auto& ref : _ps)
        if (engine::ParticleSystem* ps = ref.Get()) ps->Stop();
}

bool ParticleObject::IsAvailable() const {
    for (const auto& ref : _ps) {
        const engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        // Both tests are needed: a playing system may have no particle yet, and a stopped one may
        // still have some.
        if (ps->isPlaying()) return false;
        if (ps->particleCount() > 0) return false;
    }
    return true;
}

void ParticleObject::Commission() {
    ResetEmissionStates();
    PoolElement::Commission();
}

void ParticleObject::Decommission() {
    // A second call does nothing, so the element is not handed back twice.
    if (!IsCommissioned()) return;
    // Leaves the parent before going back to the pool, so an idle effect does not hang under a
    // node it no longer serves.
    Detach();
    PoolElement::Decommission();
}

} // namespace game
