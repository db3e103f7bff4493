#pragma once
// The crops as they stand in the field: one model per plant kind and variant, sized to fill its
// tile cell (about 1.2 m) so a field reads as a carpet of crop from the game camera, with the
// kind's colour on top where the camera sees it. Kinds the game does not know get a bush. Each model
// carries a lean stand-in of 40 to 60 triangles with the same look from the game camera, which the
// field's batches draw for crops from LeanDistance on (Mesh::lean).
#include <memory>

namespace engine {
class Mesh;
}

namespace game {

class PlantData;

class PlantModels {
public:
    // Metres from the camera. The game camera stays about 72 m or more from the field, where the
    // stand-ins cannot be told from the models at 540x960.
    static constexpr float LeanDistance = 70;

    static std::shared_ptr<engine::Mesh> Plant(const PlantData& kind, int variant);
    // A bound bundle of the kind, lying down (what a burst truck drops).
    static std::shared_ptr<engine::Mesh> Sheaf(const PlantData& kind);
};

} // namespace game
