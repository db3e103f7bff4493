#pragma once
// The low-poly models of the plant kinds, made from primitives in the kind's two colours: one per
// plant template (variants differ a little), a bound sheaf and a heap of cargo. Kinds the game does
// not know by id get a generic bush.
#include <memory>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace game {

class PlantData;

class PlantMeshes {
public:
    static std::shared_ptr<engine::Mesh> Plant(const PlantData& kind, int variant);
    static std::shared_ptr<engine::Mesh> Sheaf(const PlantData& kind);
    static std::shared_ptr<engine::Mesh> Cargo(const PlantData& kind);
    // One lit material for every plant look: the colours live in the meshes.
    static const std::shared_ptr<engine::Material>& Material();
};

} // namespace game
