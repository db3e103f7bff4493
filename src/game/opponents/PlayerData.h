#pragma once
// One harvester of the match: its name, the harvester and the skin applied to it.
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

class SkinData;

class PlayerData {
public:
    std::string Name;
    engine::Ref<HarvesterMachine> Machine;
    SkinData* Skin = nullptr;

    bool IsPlayer() const { return Machine && Machine->m_IsPlayer; }
    // The harvester's share of the field; not a number when the harvester is gone.
    double Score() const {
        return Machine ? Machine->HarvestedAmount() : std::numeric_limits<double>::quiet_NaN();
    }
};

} // namespace game
