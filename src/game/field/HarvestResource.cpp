#include "game/field/HarvestResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/PlantVisual.h"
#include "game/field/Sheaf.h"
#include "game/records/PlantData.h"

namespace game {

void HarvestResource::Awake() {
    if (_isSheaf && !_sheaf) _sheaf = GetComponent<Sheaf>();
    RecordRestRotation();
}

void HarvestResource::RecordRestRotation() {
    _restLocalRotation = transform().localRotation();
}

std::int64_t HarvestResource::PlantCost() const {
    if (_isSheaf) {
        Sheaf* sheaf = _sheaf.Get();
        return sheaf ? sheaf->DropValue() : 0;
    }
    return _plantData ? _plantData->PlantCost() : 0;
}

engine::Vector3 HarvestResource::Position() const {
    return transform().position();
}

bool HarvestResource::CanBeInclined() const {
    return !_isSheaf && _plantData && _plantData->CanBeInclined();
}

void HarvestResource::SetRotation(const engine::Quaternion& rotation) {
    transform().SetRotation(rotation);
    if (PlantVisual* visual = _visual.Get()) visual->Refresh();
}

void HarvestResource::SetLocalRotation(const engine::Quaternion& rotation) {
    transform().SetLocalRotation(rotation);
    if (PlantVisual* visual = _visual.Get()) visual->Refresh();
}

void HarvestResource::Decommission() {
    gameObject().SetActive(false);
    if (_isSheaf) {
        if (Sheaf* sheaf = _sheaf.Get()) sheaf->Decommission();
    }
}

} // namespace game
