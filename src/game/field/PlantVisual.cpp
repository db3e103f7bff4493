#include "game/field/PlantVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlantsTile.h"

namespace game {

void PlantVisual::OnEnable() {
    if (!_looked) {
        // Once: a plant never changes fields.
        _looked = true;
        engine::Transform* parent = transform().parent();
        PlantsTile* tile = parent ? parent->gameObject().GetComponent<PlantsTile>() : nullptr;
        if (PlantBatches* batches = tile ? tile->Batches() : GetComponentInParent<PlantBatches>()) {
            _batches = batches;
            _batch = batches->BatchFor(_mesh, _material);
        }
    }
    PlantBatches* batches = _batches.Get();
    engine::InstancedBatch* batch = _batch.Get();
    if (!batches || !batch) return;
    _handle = batch->Add(batches->ToBatchSpace(transform().localToWorldMatrix()), _color);
}

void PlantVisual::OnDisable() {
    if (engine::InstancedBatch* batch = _batch.Get(); batch && _handle) batch->Remove(_handle);
    _handle = {};
}

void PlantVisual::Refresh() {
    // A plant on its way out (a harvested one is stood up again as it goes) is placed afresh when
    // it comes back.
    if (!gameObject().activeInHierarchy()) return;
    PlantBatches* batches = _batches.Get();
    engine::InstancedBatch* batch = _batch.Get();
    if (!batches || !batch || !_handle) return;
    batch->SetMatrix(_handle, batches->ToBatchSpace(transform().localToWorldMatrix()));
}

bool PlantVisual::IsShown() const {
    engine::InstancedBatch* batch = _batch.Get();
    return batch && batch->Contains(_handle);
}

} // namespace game
