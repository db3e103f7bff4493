#pragma once
// Which particle emitter marks the gathering of a plant kind.
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlantData;

struct PlantSettings {
    game::PlantData* PlantData = nullptr;
    engine::Ref<engine::ParticleSystem> Emitter;
};

} // namespace game
