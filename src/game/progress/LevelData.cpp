/*
 * Keeps a level's summary fields in step with its data and maps a number onto a plant kind,
 * weighted by chance.
 */
#include "game/progress/LevelData.h"

namespace game {

void LevelData::RefreshSummaries() {
    long long sum = 0;
    for (const auto& p : levelPlants) sum += p.chance;
    ChancesSum = static_cast<float>(sum);
    _hasSkinGroupToUnlock = !_skinGroupToUnlock.empty();
}

int LevelData::PlantIndexFor(float r) const {
    long long sum = 0;
    for (std::size_t i = 0; i < levelPlants.size(); ++i) {
        sum += levelPlants[i].chance;
        // With chances 10, 30 and 60, r = 25 passes over the sum 10 and stops at 40, giving index
        // 1; r = 101 gives -1.
        if (static_cast<float>(sum) >= r) return static_cast<int>(i);
    }
    return -1;
}

} // namespace game
