#pragma once
// A harvester's wreck: loose parts shown on death, blown apart from the epicentre, shrunk away
// after ExplosionTime and hidden. Restore puts every part back in its rest pose.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/PartState.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
} // namespace engine

namespace game {

class HarvesterExplosion : public engine::Component, public IUpdatable {
public:
    explicit HarvesterExplosion(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Transform> m_Root;
    engine::Ref<engine::Transform> m_Epicenter;
    std::vector<engine::Ref<engine::Rigidbody>> m_PartList;
    std::vector<engine::Ref<engine::ParticleSystem>> _applyColorsToParticles;
    std::vector<engine::Ref<engine::GameObject>> _wheelsParticles;

    // Drawn by Show.
    float m_ExplosionForce = 0;
    float m_ExplosionRaduis = 0;

    // Records the rest pose once, then hides the wreck.
    void InitState();
    void Show();
    // Nothing while an explosion runs, or with no force or radius.
    void Explode();
    void Hide(bool bAnimate);
    void Restore();
    // The engine's particles take one start colour: each burst takes a random one of the gradient.
    void SetParticleGradient(const std::vector<engine::Color>& gradient);
    void SetParticleWheels(bool state);
    static void SetBodyEnabled(engine::Rigidbody& rb, bool enabled);
    void WaitForTimeout();

    bool IsInitialized() const { return _initialized; }
    bool IsExploding() const { return _exploding; }
    bool IsShown() const;
    float HideTimer() const { return _hideTimer; }
    const std::vector<PartState>& Parts() const { return _parts; }

    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyParticleColors();

    std::vector<PartState> _parts;
    std::vector<engine::Color> _gradient;
    bool _initialized = false;
    bool _exploding = false;
    float _hideTimer = 0;
    engine::Sequence _scaleDownSeq;
};

} // namespace game
