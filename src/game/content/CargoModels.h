#pragma once
// What a truck carries, one heap per plant kind in the kind's colours (hay bales, cobs, seed heads,
// cabbages, carrots, crates of tomatoes, cotton, lavender bundles, pumpkins). Origin at the truck's
// cargo point, 0.25 m above the bed; about 1.5 m by 2.1 m.
#include <memory>

namespace engine {
class Mesh;
}

namespace game {

class PlantData;

class CargoModels {
public:
    static std::shared_ptr<engine::Mesh> Cargo(const PlantData& kind);
};

} // namespace game
