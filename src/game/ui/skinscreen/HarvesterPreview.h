#pragma once
// The skin screen's row: one harvester per skin group of the catalogue, in catalogue order, each at
// the player's variant index; locked groups in the locked look. Shown on ShowSkinPreview with the
// player's group centred at once, hidden (its cells back in their pools) on HideSkinPreview; the
// arrows' signals move it one cell and say which cell is centred.
#include <memory>
#include <vector>

#include "game/ui/skinscreen/ScrollablePreview.h"

namespace engine {
class Material;
}

namespace game {

class HarvesterCellView3D;
class SkinGroup;
class SkinGroupList;

class HarvesterPreview : public ScrollablePreview {
public:
    explicit HarvesterPreview(engine::GameObject& owner) : ScrollablePreview(owner) {}

    // Authored; the skin system's catalogue when unset.
    std::shared_ptr<SkinGroupList> skinGroupList;
    std::shared_ptr<engine::Material> _lockedMaterial;

    int CenteredIndex() const { return _centeredIndex; }
    HarvesterCellView3D* CellAt(int index) const;

    void Init() override;
    void Show() override;
    void SpawnNodes() override;

private:
    void CenterPlayerGroup();
    void MoveBy(int step);
    SkinGroupList* Catalogue() const;

    std::vector<SkinGroup*> _groups;
    int _centeredIndex = 0;
};

} // namespace game
