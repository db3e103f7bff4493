#pragma once
// One truck of a harvester's chain: placed on the recorded path every frame by its harvester,
// carrying one plant kind's harvest, which it drops as a sheaf when it bursts. Pooled.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Easing.h"
#include "game/harvester/AnimParams.h"
#include "game/harvester/HarvestData.h"
#include "game/harvester/TruckPart.h"

namespace engine {
class Collider;
class MaterialPropertyBlock;
class MeshRenderer;
} // namespace engine

namespace game {

class HarvesterMachine;
class PlantData;
class Prop;

class TruckTrail : public TruckPart {
public:
    explicit TruckTrail(engine::GameObject& owner);

    // Authored
    engine::Ref<engine::Collider> m_TruckCollider;
    std::vector<HarvestData> m_CropsData;
    AnimParams m_AnimData;
    engine::Ref<engine::Transform> m_TruckModel;
    std::vector<engine::Ref<engine::MeshRenderer>> m_Colorables;
    engine::Ref<engine::Transform> _sheafSpawnPoint;
    engine::Ease _scaleCurve = engine::Ease::InOutBounce;
    float _scaleDuration = 0.5f;
    float _truckLength = 3;

    // Where decommissioned trucks wait.
    static inline const engine::Vector3 _farAway{0, 10000, 10000};

    engine::Quaternion Rotation() const;
    engine::Vector3 Forward() const;
    // The kind carried; none without cargo.
    PlantData* CropType() const { return m_HarvestData ? m_HarvestData->HarvestType : nullptr; }
    const std::optional<HarvestData>& CurrentHarvest() const { return m_HarvestData; }
    float TruckLength() const { return _truckLength; }
    HarvesterMachine* Harvester() const { return _harvester.Get(); }
    Prop* HarvestProp() const { return _harvestProp.Get(); }
    engine::Transform* CenterPoint() const { return _sheafSpawnPoint.Get(); }

    // None leaves the cargo as it is; a kind the truck cannot show leaves it too, without a prop.
    void SetHarvestType(PlantData* kind);
    void RemoveModel();
    void SetColor(const engine::MaterialPropertyBlock& block);
    void SetAlpha(const engine::MaterialPropertyBlock& block, float alpha);
    // A zero vector keeps the current rotation.
    void SetForward(const engine::Vector3& forward);
    void SetPos(const engine::Vector3& position);
    // SetPos and SetForward in one move, with the parent's inverse placement already worked out
    // (every truck of a chain usually shares one parent).
    struct ParentSpace {
        const engine::Transform* parent = nullptr;
        engine::Matrix4 worldToLocal{1};
        engine::Quaternion inverseRotation{1, 0, 0, 0};
        void For(const engine::Transform* newParent);
    };
    void Place(const engine::Vector3& position, const engine::Vector3& forward, ParentSpace& space);
    void SetHarvester(HarvesterMachine* harvester);

    void DoScaleAnim();
    void DoPunchAnimation(float delay);
    void KillAnimations();
    // One sheaf of the cargo kind worth `dropValue` at the sheaf point; nothing without cargo.
    void DropHarvest(std::int64_t dropValue);

    void Explode(float minForce, float maxForce, std::int64_t dropValue) override;
    void Commission() override;
    void Decommission() override;

    void Awake() override;
    void OnDisable() override;

private:
    std::optional<HarvestData> m_HarvestData;
    engine::Ref<HarvesterMachine> _harvester;
    engine::Ref<Prop> _harvestProp;
    std::unordered_map<PlantData*, HarvestData> _modelLookup;
};

} // namespace game
