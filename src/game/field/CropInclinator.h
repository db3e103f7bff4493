#pragma once
// Bends crops away from a harvester while they overlap its inclination area: the nearer the plant,
// the steeper it leans. A plant stands as it grew again once the contact ends. Sheaves and kinds
// that cannot bend are never touched.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/field/IPlantContact.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace game {

class HarvestResource;

class CropInclinator : public engine::Component, public IPlantContact {
public:
    explicit CropInclinator(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<engine::Collider> m_InclinationArea;
    // The larger horizontal side of the inclination area; worked out from the area when left at 0.
    float _largerSideLength = 0;
    // The harvester's root; this object when not set.
    engine::Ref<engine::Transform> _transform;

    float LargerSideLength() const { return _largerSideLength; }
    float Angle() const { return angle; }

    // One physics step of a continuing contact with `resource`.
    void Incline(HarvestResource& resource);
    // The contact with `resource` ended.
    void Release(HarvestResource& resource);

    // Copies the bend settings from the configuration; later changes do not reach it.
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::uint8_t PlantContactsHeard() const override { return kPlantStay | kPlantExit; }
    void OnPlantStay(HarvestResource& plant) override { Incline(plant); }
    void OnPlantExit(HarvestResource& plant) override { Release(plant); }

    float angle = 0;

private:
    float _configAngle = 0;
    float _configBias = 0;
    engine::Vector3 _harvesterPos{0};
    engine::Vector3 _plantPos{0};
    engine::Vector3 _dir{0};
};

} // namespace game
