#pragma once
// The truck: a farm trailer with boarded sides, four wheels and a tow bar, in one owner-coloured
// mesh (white shows the owner's colour). 2.6 m long, 1.8 m wide; its bed is 1.25 m up, so cargo at
// 1.5 m rides in it. Origin on the ground under the truck's centre, +Z toward the harvester.
#include <memory>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class TruckModels {
public:
    static std::shared_ptr<engine::Mesh> Body();
    // The same model for a renderer that sits at `center` scaled by `size` (a unit-cube stand-in's
    // placement): the vertices are pre-divided so it shows at its true size.
    static std::shared_ptr<engine::Mesh> BodyFor(const engine::Vector3& center, const engine::Vector3& size);
};

} // namespace game
