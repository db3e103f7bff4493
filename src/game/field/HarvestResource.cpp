/*
 * Gives harvesters one interface over two kinds of resource: a scene object with its own
 * transform, and a handle that PointAt aims at a record in FieldPlants. Once _field is set,
 * position, rotation and removal go to that record and the handle's own transform is left alone.
 */
#include "game/field/HarvestResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/FieldPlants.h"
#include "game/field/PlantVisual.h"
#include "game/field/Sheaf.h"
#include "game/records/PlantData.h"

namespace game {

void HarvestResource::Awake() {
    if (_isSheaf && !_sheaf) _sheaf = GetComponent<Sheaf>();
    RecordRestRotation();
}

void HarvestResource::RecordRestRotation() {
    // PointAt has already taken the rest rotation from the field; reading this transform would
    // overwrite it with the handle's own.
    if (_field) return;
    _restLocalRotation = transform().localRotation();
}

engine::Quaternion HarvestResource::StandingRotation() const {
    if (_field) return _restLocalRotation;
    // The rest rotation is relative to the parent, so the parent's turn goes in front: a parent at
    // 90 degrees of yaw and a rest yaw of 30 stand at 120.
    engine::Quaternion standing = _restLocalRotation;
    if (engine::Transform* parent = transform().parent()) standing = parent->rotation() * standing;
    return standing;
}

void HarvestResource::PointAt(FieldPlants& field, std::uint32_t plant) {
    _field = &field;
    _plant = plant;
    _plantData = field.Kind(plant);
    _restLocalRotation = field.Standing(plant);
}

std::int64_t HarvestResource::PlantCost() const {
    if (_isSheaf) {
        Sheaf* sheaf = _sheaf.Get();
        return sheaf ? sheaf->DropValue() : 0;
    }
    return _plantData ? _plantData->PlantCost() : 0;
}

engine::Vector3 HarvestResource::Position() const {
    return _field ? _field->Position(_plant) : transform().position();
}

bool HarvestResource::CanBeInclined() const {
    return !_isSheaf && _plantData && _plantData->CanBeInclined();
}

void HarvestResource::SetRotation(const engine::Quaternion& rotation) {
    if (_field) {
        _field->SetRotation(_plant, rotation);
        return;
    }
    transform().SetRotation(rotation);
    if (PlantVisual* visual = _visual.Get()) visual->Refresh();
}

void HarvestResource::SetLocalRotation(const engine::Quaternion& rotation) {
    if (_field) {
        _field->SetRotation(_plant, rotation);
        return;
    }
    transform().SetLocalRotation(rotation);
    if (PlantVisual* visual = _visual.Get()) visual->Refresh();
}

void HarvestResource::Decommission() {
    if (_field) {
        _field->Gather(_plant);
        return;
    }
    gameObject().SetActive(false);
    if (_isSheaf) {
        if (Sheaf* sheaf = _sheaf.Get()) sheaf->Decommission();
    }
}

} // namespace game
