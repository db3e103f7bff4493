#include "game/harvester/HarvesterMachine.h"

#include <cmath>

#include "game/flow/ResourcesSystem.h"

namespace game {

double HarvesterMachine::HarvestedAmount() const {
    double total = static_cast<double>(ResourcesSystem::TotalPlantCost());
    if (total <= 0) return 0.0;
    double percent = static_cast<double>(_totalHarvested) / total * 100.0;
    // One decimal, ties to even.
    return std::nearbyint(percent * 10.0) / 10.0;
}

void HarvesterMachine::Revive() {
    m_WasRevived = true;
    _isDead = false;
}

void HarvesterMachine::ExplodeCarts() {}

} // namespace game
