#pragma once
// A bundle of harvest dropped by an exploding harvester or truck. It flies and rolls as a solid body
// for at least its life time, then comes to rest as a still trigger and leaves the physics
// simulation and the update loop, so settled sheaves cost next to nothing.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/PoolElement.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class Sheaf : public PoolElement, public IUpdatable {
public:
    explicit Sheaf(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored on the template
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;

    // Places the sheaf, gives it its worth and lets it fly.
    void Initialize(const engine::Vector3& position, const engine::Quaternion& rotation,
                    std::int64_t dropValue);
    // Solid, dynamic, falling.
    void EnableRigidbody();
    // A still trigger: kinematic, no gravity.
    void DisableRigidbody();
    // Still moving (faster than 0.1 units a second), in its first update, or within its life time.
    bool IsActive() const;

    float LifeTime() const { return _lifeTime; }
    void SetLifeTime(float lifeTime) { _lifeTime = lifeTime; }
    std::int64_t DropValue() const { return _dropValue; }
    void SetDropValue(std::int64_t value) { _dropValue = value; }
    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& position);
    bool InUpdateLoop() const { return _inUpdate; }

    void OnSystemUpdate(float deltaTime) override;

    // Pool contract: a sheaf handed out again starts worth nothing until its dropper says otherwise;
    // one already back in its pool is not returned twice.
    void Commission() override;
    void Decommission() override;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void LeaveUpdateLoop();

    std::int64_t _dropValue = 0;
    float _lifeTime = 0;
    bool _firstSkip = false;
    bool _inUpdate = false;
};

} // namespace game
