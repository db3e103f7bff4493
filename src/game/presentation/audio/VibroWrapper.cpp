/*
 * Turns a vibration kind into an engine haptic pulse and plays it, unless the record's vibration
 * switch is off.
 */
#include "game/presentation/audio/VibroWrapper.h"

#include "engine/haptics/Haptics.h"
#include "game/progress/GameData.h"

namespace game {

void VibroWrapper::Vibrate(VibroTypes type) {
    // Read on every call, so switching vibration off takes effect from the next pulse on.
    if (!GameData::IsVibroOn()) return;
    using engine::HapticPulse;
    switch (type) {
    case VibroTypes::Selection:
        engine::Haptics::Play(HapticPulse::Selection);
        break;
    case VibroTypes::Success:
        engine::Haptics::Play(HapticPulse::Success);
        break;
    // A failure feels like a warning.
    case VibroTypes::Warning:
    case VibroTypes::Failure:
        engine::Haptics::Play(HapticPulse::Warning);
        break;
    case VibroTypes::LightImpact:
        engine::Haptics::Play(HapticPulse::LightImpact);
        break;
    case VibroTypes::MediumImpact:
        engine::Haptics::Play(HapticPulse::MediumImpact);
        break;
    case VibroTypes::HeavyImpact:
        engine::Haptics::Play(HapticPulse::HeavyImpact);
        break;
    // A kind without a case above plays nothing.
    default:
        break;
    }
}

} // namespace game
