#pragma once
// One skin: the model that forms the harvester's body, the player colour of whoever drives it and the
// colours of its explosion. Authored in assets/skins/skin_groups.json.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "game/records/IdentifiedObject.h"

namespace game {

class SkinData : public IdentifiedObject {
public:
    SkinData() = default;
    explicit SkinData(std::string id) : IdentifiedObject(std::move(id)) { SetName(_id); }

    // Name of the skin object's template (built by the content code from this name).
    std::string ModelTemplate;
    // Harvester tint, name plates and the other player-coloured UI.
    engine::Color Color{1, 1, 1, 1};
    // Explosion particle colours, evenly spaced from the first to the last.
    std::vector<engine::Color> DestructionParticlesGradient;
    // Whether the explosion throws wheels.
    bool HasWheels = true;
};

} // namespace game
