#pragma once
// A poolable particle effect made of several particle systems: emission at a position, attachment
// to a node, and a "finished" test so the auto pooler takes it back once its particles are gone.
// A system's emission is its continuous play (rateOverTime); bursts come from Emit.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/PoolElement.h"

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

class ParticleObject : public PoolElement {
public:
    explicit ParticleObject(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored
    std::vector<engine::Ref<engine::ParticleSystem>> _ps;
    std::vector<bool> _emissionStates; // the authored emission switch of each system, by index

    void SetPosition(const engine::Vector3& position);
    void SetPositionRotation(const engine::Vector3& position, const engine::Quaternion& rotation);
    // n particles from every system at the node's position (and its angles with override).
    void Emit(const engine::Transform& node, bool overrideRotation, int particleCount);
    void Emit(const engine::Vector3& position, const engine::Vector3& rotation, bool overrideRotation,
              int particleCount);
    // Moves each system's emission shape to the position (and rotation), then emits.
    void ShapeEmit(const engine::Vector3& position, const engine::Vector3& rotation, bool overrideRotation,
                   int particleCount);
    // Particles that never die and stay where emitted.
    void SetAsInfinityParticles();
    void ResetEmissionStates();
    void AttachTo(engine::Transform& parent);
    void Detach();
    // Emission off everywhere: the effect finishes, then the sweep takes it back.
    void DelayedDecommission();

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void Awake() override;

private:
    void EmitAll(const engine::Vector3& position, const engine::Vector3& rotation, bool overrideRotation,
                 int particleCount);

    engine::Vector3 _initialScale{1};
};

} // namespace game
