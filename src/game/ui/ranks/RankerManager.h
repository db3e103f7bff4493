#pragma once
// The rank column: one plate per living harvester, best first, re-sorted on every leaderboard
// update with each plate sliding to its new place. Within a match a player keeps the plate it was
// first given; wrecked harvesters' plates hide and the ones below close up.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/TraceSummary.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class PlayerData;
class RankPlateUI;

class RankerManager : public engine::Component {
public:
    explicit RankerManager(engine::GameObject& owner) : engine::Component(owner) {}

    // [authored]
    engine::Vector2 m_PlateOffset{0, -1};
    engine::Vector2 _initialOffset{0};
    float m_PlateSpacing = 2;
    float _sortDuration = 0.5f;
    std::vector<engine::Ref<RankPlateUI>> _plates;
    // Place numbers beside the column, one per plate, shown for the places taken.
    std::vector<engine::Ref<engine::GameObject>> m_Places;

    void OnLeaderboardUpdated(const PlayerDataList& players);
    // The living players' plates, best first, as last laid out.
    const std::vector<engine::Ref<RankPlateUI>>& SortedPlates() const { return _sortedPlates; }
    RankPlateUI* PlateOf(const PlayerData* player) const;

    void Awake() override;

private:
    void Layout(bool animate);
    void ResetPlates();

    std::vector<std::pair<const PlayerData*, engine::Ref<RankPlateUI>>> _plateLookup;
    std::vector<engine::Ref<RankPlateUI>> _availablePlates;
    std::vector<engine::Ref<RankPlateUI>> _sortedPlates;
    int _shownPlaces = -1;
};

} // namespace game
