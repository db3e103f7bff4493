/*
 * Tracks which constructed GameConfig is current and draws the random explosion values.
 * Constructors, moves and the destructor keep a list of live records in order, and Instance
 * returns its last entry. Copies and the defaults record stay out of that list.
 */
#include "game/records/GameConfig.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {
namespace {
// Records that were constructed (not copied) and are still alive, oldest first. Never freed, so static
// records may still unregister while the process exits.
std::vector<GameConfig*>& LiveRecords() {
    static auto* records = new std::vector<GameConfig*>();
    return *records;
}
} // namespace

float HarvesterDeathSettings::GetHarvesterExplosionForce() const {
    return engine::Random::Range(MinExplosionForce, MaxExplosionForce);
}
float HarvesterDeathSettings::GetExplosionRadius() const {
    return engine::Random::Range(MinExplosionRadius, MaxExplosionRadius);
}
float HarvesterDeathSettings::GetCartExplosionForce() const {
    return engine::Random::Range(MinCartExplosionForce, MaxCartExplosionForce);
}

GameConfig::GameConfig() {
    LiveRecords().push_back(this);
}

// Starts unregistered so that no second entry is added, then takes over the other record's slot,
// keeping its rank. If the source was never listed, neither is the new record.
GameConfig::GameConfig(GameConfig&& other) noexcept : GameConfig(Unregistered{}) {
    *this = std::move(other);
    auto& live = LiveRecords();
    auto it = std::find(live.rbegin(), live.rend(), &other);
    if (it != live.rend()) *it = this;
}

GameConfig::~GameConfig() {
    auto& live = LiveRecords();
    auto it = std::find(live.rbegin(), live.rend(), this);
    // A reverse iterator's base() points one element further on, hence the next: in A, B, C,
    // finding B gives a base of C, and stepping once first gives B. An unlisted record, such as a
    // copy, erases nothing.
    if (it != live.rend()) live.erase(std::next(it).base());
}

GameConfig* GameConfig::Instance() {
    auto& live = LiveRecords();
    return live.empty() ? nullptr : live.back();
}

const GameConfig& GameConfig::Defaults() {
    static const GameConfig defaults{Unregistered{}};
    return defaults;
}

} // namespace game
