/*
 * Stores the centred cell's data before telling the screen about its unlockable.
 */
#include "game/ui/skinscreen/PreviewUI.h"

namespace game {

void PreviewUI::OnCellSelected(const CellData& data) {
    CurrentData = data;
    if (data.Unlockable) OnCellSelect(*data.Unlockable);
}

} // namespace game
