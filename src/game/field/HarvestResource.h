#pragma once
// Anything a harvester can gather: a plant standing in a tile, or a sheaf dropped by a destroyed
// harvester. The harvester reads the kind, worth and place, then takes the resource off the field.
// A field's plants are records of FieldPlants; one resource of the field stands in for whichever
// of them a caller is handed (a light handle, pointed anew for each call).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

class FieldPlants;
class PlantData;
class PlantVisual;
class Sheaf;

class HarvestResource : public engine::Component {
public:
    explicit HarvestResource(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored on the template
    PlantData* _plantData = nullptr;
    bool _isSheaf = false;
    engine::Ref<Sheaf> _sheaf;        // sheaves: the Sheaf on the same object
    engine::Ref<PlantVisual> _visual; // plants: the instanced look that follows the node

    PlantData* GetPlantData() const { return _plantData; }
    bool IsSheaf() const { return _isSheaf; }
    Sheaf* GetSheaf() const { return _sheaf.Get(); }
    // A sheaf's DropValue; for a plant its kind's PlantCost (0 without a kind).
    std::int64_t PlantCost() const;
    engine::Vector3 Position() const;
    // Plants only, of a kind that bends.
    bool CanBeInclined() const;

    void SetRotation(const engine::Quaternion& rotation);
    void SetLocalRotation(const engine::Quaternion& rotation);
    // How the plant stood when it came onto the field; bending leans it from there and gives it back.
    const engine::Quaternion& RestLocalRotation() const { return _restLocalRotation; }
    // Taken when the resource wakes; call again after turning it by hand (the tile generator does).
    void RecordRestRotation();
    // The world rotation it stands with when nothing bends it.
    engine::Quaternion StandingRotation() const;

    // Off the field: the object is deactivated, and a sheaf goes back to its pool; a field plant is
    // gathered.
    void Decommission();

    // The handle names plant `plant` of `field` from now on (field plants live in world space, so
    // their rest rotation is their standing world rotation).
    void PointAt(FieldPlants& field, std::uint32_t plant);
    FieldPlants* Field() const { return _field; }
    std::uint32_t FieldPlant() const { return _plant; }

    void Awake() override;

private:
    engine::Quaternion _restLocalRotation = engine::math::Identity;
    FieldPlants* _field = nullptr;
    std::uint32_t _plant = 0;
};

} // namespace game
