#pragma once
// One pooled cell of a scrollable preview: a node the cell's 3D model hangs under, and the
// container x that centres the cell. The model is pooled too; it goes back with the cell.
//
// A model in a canvas must be on the UI layer, or the world's cameras draw it as well: the cell
// moves the model's objects there while it holds the model and gives them their own layers back
// (a reel's cutter has a physics layer of its own) when it lets go.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/framework/PoolElement.h"

namespace engine {
class Transform;
}

namespace game {

class IPreviewModel;

class CellView3D : public PoolElement {
public:
    explicit CellView3D(engine::GameObject& owner) : PoolElement(owner) {}

    // Authored
    engine::Ref<engine::Transform> _modelRoot;

    // The container x at which this cell is centred.
    float OffsetX = 0;
    // The attached model; null when none.
    IPreviewModel* PreviewModel() const;

    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual void AttachModel(const engine::Prefab& modelTemplate) = 0;

    // Returns the model to its pool, then the cell.
    void Decommission() override;

protected:
    // Makes `model` (a pooled IPreviewModel) this cell's: under the model root, on the UI layer.
    void Adopt(engine::Component& model);
    engine::Component* Model() const { return _previewModel.Get(); }

private:
    void ReleaseModel();
    struct LayerMemo {
        engine::Ref<engine::GameObject> object;
        int layer;
    };
    engine::Ref<engine::Component> _previewModel;
    std::vector<LayerMemo> _layers;
    std::vector<engine::Transform*> _walk;
};

} // namespace game
