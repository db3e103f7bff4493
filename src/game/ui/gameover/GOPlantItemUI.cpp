/*
 * Fills one harvest slot from a kind and a count, passing over an icon or text left unset.
 */
#include "game/ui/gameover/GOPlantItemUI.h"

#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"
#include "game/ui/gameover/PlantIconUI.h"

namespace game {

void GOPlantItemUI::SetData(const PlantData* plant, int count) {
    if (icon) icon->SetPlant(plant);
    if (countText) countText->SetText("x" + StringCache::CachedString(count));
}

} // namespace game
