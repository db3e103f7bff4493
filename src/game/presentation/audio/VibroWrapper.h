#pragma once
// The game's haptic pulses, as the save record's vibration switch allows.
#include "game/records/VibroTypes.h"

namespace game {

class VibroWrapper {
public:
    static void Vibrate(VibroTypes type);
};

} // namespace game
