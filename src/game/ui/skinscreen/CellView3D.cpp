/*
 * Lends a pooled model to a cell and takes it back. Adopt hangs the model under the cell's root
 * and moves its whole hierarchy to the UI layer, noting each object's former layer; ReleaseModel
 * undoes this from the notes. Both Adopt and Decommission go through ReleaseModel, so a cell holds
 * one model at most.
 */
#include "game/ui/skinscreen/CellView3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasModel.h"
#include "game/framework/IGenericPoolElement.h"
#include "game/progress/IPreviewModel.h"

namespace game {

IPreviewModel* CellView3D::PreviewModel() const {
    return dynamic_cast<IPreviewModel*>(_previewModel.Get());
}

void CellView3D::Adopt(engine::Component& model) {
    // The old model goes first, so a refused new one leaves the cell empty.
    ReleaseModel();
    auto* preview = dynamic_cast<IPreviewModel*>(&model);
    engine::Transform* root = _modelRoot.Get();
    if (!preview || !root) {
        engine::Log::Errorf("CellView3D:: ({}) cannot hold {}: no model root or not a preview model",
                            gameObject().name(), model.Name());
        return;
    }
    _previewModel = &model;
    preview->AttachTo(*root);
    const int uiLayer = engine::CanvasModel::UILayer();
    _walk.clear();
    _walk.push_back(&model.transform());
    while (!_walk.empty()) {
        engine::Transform* t = _walk.back();
        _walk.pop_back();
        engine::GameObject& object = t->gameObject();
        // The layer must be noted before SetLayer overwrites it.
        _layers.push_back({&object, object.layer()});
        object.SetLayer(uiLayer);
        for (engine::Transform* child : t->children()) _walk.push_back(child);
    }
}

void CellView3D::ReleaseModel() {
    // Layers are restored before the model returns to its pool, so its next user gets it without
    // the UI layer; objects gone meanwhile are skipped.
    for (const LayerMemo& memo : _layers)
        if (engine::GameObject* object = memo.object.Get()) object->SetLayer(memo.layer);
    _layers.clear();
    if (auto* element = dynamic_cast<IGenericPoolElement*>(_previewModel.Get())) element->Decommission();
    _previewModel = nullptr;
}

void CellView3D::Decommission() {
    ReleaseModel();
    PoolElement::Decommission();
}

} // namespace game
