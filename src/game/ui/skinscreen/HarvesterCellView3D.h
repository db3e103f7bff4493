#pragma once
// A cell of the skin screen's row: one skin group's harvester, at the player's variant index, turned
// to show its front quarter, its first reel out and its engine running. A locked group's harvester
// wears the locked look and carries the lock badge.
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/ui/skinscreen/CellData.h"
#include "game/ui/skinscreen/CellView3D.h"

namespace engine {
class Material;
}

namespace game {

class SkinObject;

class HarvesterCellView3D : public CellView3D {
public:
    explicit HarvesterCellView3D(engine::GameObject& owner) : CellView3D(owner) {}

    // Authored
    float _yRotation = 150;
    engine::Vector3 _scale{10, 10, 10};
    // Shown over a locked group's harvester; optional.
    engine::Ref<engine::GameObject> _lockBadge;

    CellData Data;

    // Remembers the cell's data and centring x and attaches the group's skin at `skinIndex`.
    void SetData(const CellData& data, int skinIndex, float offsetX);
    // The locked look: every renderer takes `material`, in its colour.
    void ShowLocked(const std::shared_ptr<engine::Material>& material);
    SkinObject* GetSkinObject() const;

    void AttachModel(const engine::Prefab& modelTemplate) override;
    // Tells the screen this cell is the centred one.
    void Select() override;
    void Deselect() override {}

private:
    void Paint(engine::Color color);
};

} // namespace game
