/*
 * Turns each leaderboard update into a column of plates. A player gets a plate on first appearance
 * and keeps it until ResetPlates, so a change of rank moves the same plate instead of relabelling
 * others. OnLeaderboardUpdated collects the plates to show in the order of the player list, and
 * Layout sends them to their places.
 */
#include "game/ui/ranks/RankerManager.h"

#include "engine/core/GameObject.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/opponents/PlayerData.h"
#include "game/records/Hub.h"
#include "game/ui/osd/HarvestedText.h"
#include "game/ui/ranks/RankPlateUI.h"

namespace game {

void RankerManager::Awake() {
    _plateLookup.reserve(_plates.size());
    _sortedPlates.reserve(_plates.size());
    // Borrows the sorted list to put every plate in its column place without a slide, then clears
    // it, as nobody is ranked yet.
    _sortedPlates.assign(_plates.begin(), _plates.end());
    Layout(false);
    for (auto& plate : _plates)
        if (plate) plate->SetActive(false);
    _sortedPlates.clear();
    ResetPlates();
    Bind(Hub::ResetGameplayData.Subscribe([this](const engine::Unit&) { ResetPlates(); }));
    Bind(Hub::LeaderboardUpdated.Subscribe([this](const PlayerDataList* players) {
        if (players && isActiveAndEnabled()) OnLeaderboardUpdated(*players);
    }));
}

// Ends all pairings and makes every plate available again. The percentage texts are cached here,
// ahead of the score updates.
void RankerManager::ResetPlates() {
    _availablePlates.assign(_plates.begin(), _plates.end());
    _plateLookup.clear();
    HarvestedText::Warm();
}

RankPlateUI* RankerManager::PlateOf(const PlayerData* player) const {
    for (const auto& [record, plate] : _plateLookup)
        if (record == player) return plate.Get();
    return nullptr;
}

void RankerManager::OnLeaderboardUpdated(const PlayerDataList& players) {
    _sortedPlates.clear();
    for (const PlayerData* player : players) {
        if (!player) continue;
        RankPlateUI* plate = PlateOf(player);
        if (!plate) {
            // More players than plates: the rest go unranked on screen.
            if (_availablePlates.empty()) continue;
            // Plates are handed out from the end of the authored list.
            plate = _availablePlates.back().Get();
            _availablePlates.pop_back();
            if (!plate) continue;
            _plateLookup.emplace_back(player, plate);
        }
        const HarvesterMachine* h = player->Machine.Get();
        // A player with no live harvester loses the place but not the pairing, so the same plate
        // returns later. The plates below close the gap.
        if (!h || h->IsDead()) {
            plate->SetActive(false);
            continue;
        }
        plate->SetActive(true);
        plate->SetName(player->Name);
        plate->SetColor(h->Color);
        plate->UpdateScore(h->HarvestedAmount());
        _sortedPlates.emplace_back(plate);
    }
    Layout(true);
}

void RankerManager::Layout(bool animate) {
    // The sign of m_PlateOffset.y sets the column's direction. With no initial offset, a y offset
    // of -10, plates 40 high and spacing 5, the places are -10, -55 and -100.
    engine::Vector2 position = _initialOffset + engine::Vector2(0, m_PlateOffset.y);
    const float direction = m_PlateOffset.y >= 0 ? 1.0f : -1.0f;
    for (auto& ref : _sortedPlates) {
        RankPlateUI* plate = ref.Get();
        if (!plate) continue;
        if (animate)
            plate->MoveTo(position, _sortDuration);
        else
            plate->SetPosition(position);
        position.x += m_PlateOffset.x;
        position.y += direction * (plate->Size() + m_PlateSpacing);
    }
    // The call from Awake counts as no places, since its plates are only being positioned. Place
    // markers are switched only when the count changes.
    const int places = animate ? static_cast<int>(_sortedPlates.size()) : 0;
    if (places == _shownPlaces) return;
    _shownPlaces = places;
    for (std::size_t i = 0; i < m_Places.size(); ++i)
        if (engine::GameObject* place = m_Places[i].Get()) place->SetActive(static_cast<int>(i) < places);
}

} // namespace game
