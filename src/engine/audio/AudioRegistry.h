#pragma once
// The sources alive and the listener's placement, shared by the module's files (internal).
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

struct AudioRegistry {
    static std::vector<AudioSource*>& Sources();
    // Gives the device the active listener's place and the listener volume.
    static void PlaceListener();
    // Voices held by sources; the device's count against AudioSource::MaxVoices.
    static int& VoiceCount();
};

} // namespace engine
