/*
 * Takes a wreck through one cycle: InitState records the parts at rest, Show draws force and
 * radius and wakes the root, Explode throws the parts, a countdown leads to Hide(true), and the
 * shrink ends in Hide(false). Explode depends on Show, since it does nothing while force or radius
 * is 0. In this code only Restore clears _exploding, so the wreck cannot blow up again until that
 * has been called.
 */
#include "game/harvester/HarvesterExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/records/GameConfig.h"

namespace game {
namespace {
const HarvesterDeathSettings& Death() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->DeathSettings : GameConfig::Defaults().DeathSettings;
}
} // namespace

void HarvesterExplosion::InitState() {
    // Later calls return early, since poses read after an explosion would be recorded as the rest
    // pose.
    if (_initialized) return;
    _initialized = true;
    _parts.clear();
    for (auto& body : m_PartList)
        if (body) _parts.push_back(PartState::Of(body->transform()));
    Hide(false);
}

void HarvesterExplosion::SetBodyEnabled(engine::Rigidbody& rb, bool enabled) {
    rb.SetIsKinematic(!enabled);
    rb.SetUseGravity(enabled);
}

void HarvesterExplosion::Restore() {
    // A shrink still running would keep scaling the restored parts.
    _scaleDownSeq.Kill();
    _exploding = false;
    for (auto& body : m_PartList)
        if (body) SetBodyEnabled(*body, false);
    for (const PartState& part : _parts) part.Restore();
}

bool HarvesterExplosion::IsShown() const {
    return m_Root && m_Root->gameObject().activeSelf();
}

void HarvesterExplosion::Hide(bool bAnimate) {
    if (bAnimate) {
        _scaleDownSeq.Kill();
        _scaleDownSeq = engine::Tween::NewSequence();
        const float duration = Death().WreckageHideTime;
        bool first = true;
        for (auto& body : m_PartList) {
            if (!body) continue;
            engine::TweenHandle shrink = engine::Tween::Scale(body->transform(), 0.001f, duration);
            // The first shrink opens the sequence and the others join it, so all parts shrink side
            // by side and the whole takes one duration, not one per part.
            if (first)
                _scaleDownSeq.Append(shrink);
            else
                _scaleDownSeq.Join(shrink);
            first = false;
        }
        // Without any part the sequence would be empty; the pause keeps the final hide just as
        // late.
        if (first) _scaleDownSeq.AppendInterval(duration);
        _scaleDownSeq.OnComplete([this] { Hide(false); });
        _scaleDownSeq.SetTarget(*this);
    } else if (m_Root) {
        m_Root->gameObject().SetActive(false);
    }
    // Also ends the countdown, which would otherwise call Hide(true) again on each update after it
    // ran out and restart the shrink.
    UpdateSystem::StopUpdate(this);
}

void HarvesterExplosion::Show() {
    const HarvesterDeathSettings& death = Death();
    m_ExplosionForce = death.GetHarvesterExplosionForce();
    m_ExplosionRaduis = death.GetExplosionRadius();
    // Before the root wakes: its effects burst as it does.
    ApplyParticleColors();
    if (m_Root) m_Root->gameObject().SetActive(true);
}

void HarvesterExplosion::Explode() {
    if (_exploding || m_ExplosionForce <= 0 || m_ExplosionRaduis <= 0) return;
    Restore();
    _exploding = true;
    const engine::Vector3 epicenter = m_Epicenter ? m_Epicenter->position() : transform().position();
    for (auto& body : m_PartList) {
        if (!body) continue;
        // A kinematic body ignores forces, so it has to be released before the two pushes below.
        SetBodyEnabled(*body, true);
        const float mass = body->mass();
        // Multiplying by mass cancels the body's inertia: a part of mass 4 gets four times the
        // force of a part of mass 1 and is thrown alike at the same distance.
        body->AddExplosionForce(m_ExplosionForce * mass, epicenter, m_ExplosionRaduis);
        const float r1 = engine::Random::value(), r2 = engine::Random::value(), r3 = engine::Random::value();
        body->AddTorque({r1 * mass, r2 * mass, r3 * mass}, engine::ForceMode::Impulse);
    }
    WaitForTimeout();
}

void HarvesterExplosion::WaitForTimeout() {
    _hideTimer = Death().ExplosionTime;
    UpdateSystem::StartUpdate(this);
}

void HarvesterExplosion::OnSystemUpdate(float deltaTime) {
    _hideTimer -= deltaTime;
    if (_hideTimer <= 0) Hide(true);
}

void HarvesterExplosion::SetParticleGradient(const std::vector<engine::Color>& gradient) {
    _gradient = gradient;
    ApplyParticleColors();
}

// Each particle takes a random colour of the gradient.
void HarvesterExplosion::ApplyParticleColors() {
    if (_gradient.empty()) return;
    for (auto& particles : _applyColorsToParticles)
        if (particles) particles->startColors = _gradient;
}

void HarvesterExplosion::SetParticleWheels(bool state) {
    for (auto& wheels : _wheelsParticles)
        if (wheels) wheels->SetActive(state);
}

void HarvesterExplosion::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void HarvesterExplosion::OnDestroy() {
    // The sequence's callback holds this, so it must not outlive the component.
    _scaleDownSeq.Kill();
    UpdateSystem::StopUpdate(this);
}

} // namespace game
