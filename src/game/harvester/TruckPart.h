#pragma once
// What harvesters and trucks share: movability, the switch between opaque and see-through
// materials, and the pool-element contract. A commissioned part is listed in HarvesterObjSystem.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/PoolElement.h"
#include "game/harvester/RenderData.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

class TruckPart : public PoolElementOf<engine::Component> {
public:
    explicit TruckPart(engine::GameObject& owner);

    // Authored
    engine::Ref<engine::Transform> endConnection;
    std::shared_ptr<engine::Material> _transparentMat;
    std::shared_ptr<engine::Material> _transparentColorMat;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<RenderData> _initialRenderData;
    std::vector<engine::Ref<engine::MeshRenderer>> _ignoreRenderers;

    virtual engine::Vector3 Position() const;
    void Position(const engine::Vector3& position);
    // Empty here; harvesters burst, trucks drop their cargo.
    virtual void Explode(float minForce, float maxForce, std::int64_t dropValue);
    virtual void PostExplode();
    // Shows or hides the part's object (a harvester overrides it to its skin only).
    virtual void SetActive(bool bActive);
    virtual void OnCanMoveChanged(bool bCan);

    bool CanMove() const { return _canMove; }
    void SetCanMove(bool bCan);

    engine::Transform* ParentConnection() const { return _parentConnection.Get(); }
    void SetParentConnection(engine::Transform* connection) { _parentConnection = connection; }
    bool HasParentConnection() const { return static_cast<bool>(_parentConnection); }
    engine::Transform* EndConnection() const { return endConnection.Get(); }

    void RestoreRenderers();
    void SetRenderersToTransparent();

    // Pool contract: a commissioned part is registered and active.
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _parentConnection;
    bool _canMove = true;
};

} // namespace game
