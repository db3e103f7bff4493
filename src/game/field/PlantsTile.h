#pragma once
// A ready-made square of plants of one kind, the unit the play field is filled with. Its worth is
// worked out when the tile is made, so filling a field never counts plants. A tile the content bakes
// carries its plants as a shared layout and hands them to the field's packed records (FieldPlants)
// the first time it comes into play; a tile that GenerateTile fills holds plant objects instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/field/PlantPlacement.h"

namespace engine {
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace game {

class PlantBatches;
class PlantData;

class PlantsTile : public engine::Component {
public:
    explicit PlantsTile(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    float sizeX = 4;
    float sizeZ = 4;
    int plantsCountX = 10;
    int plantsCountZ = 10;
    float delta = 0.5f; // width of each plant's random jitter, per axis
    PlantData* plantData = nullptr;
    std::int64_t _totalPlantCost = 0;
    engine::Ref<engine::Transform> fieldRoot;

    // One plant of a baked tile, in the tile's space.
    struct BakedPlant {
        engine::Vector3 position{0};
        engine::Quaternion rotation{1, 0, 0, 0};
        engine::Vector3 scale{1};
        float radius = 0.5f; // of its trigger sphere, which sits on the ground
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<engine::Material> material;
    };
    std::shared_ptr<const std::vector<BakedPlant>> bakedPlants;
    int plantLayer = 0;

    std::int64_t TotalPlantCost() const { return _totalPlantCost; }
    // The batches that draw this tile's plants (found once per tile, not once per plant).
    PlantBatches* Batches();

    // Authoring: rebuilds the tile's plants from its kind with the engine's shared random source,
    // then recounts the tile's worth. Plant templates are found by name in the TemplateRegistry.
    void GenerateTile();
    // Authoring: destroys at once the active nodes under fieldRoot, except fieldRoot itself and any
    // node named "PlantsTileCreator", then recounts the tile's worth.
    void Clear();

    // The layout GenerateTile makes, drawn from the given sources in its order: per plant its
    // template (only for kinds of two or more), the jitter along X then Z, then each modifier.
    // `drawPercent` gives an integer in 0..99, `drawRange` a float in [a, b].
    void PlanTile(std::vector<PlantPlacement>& out, const std::function<int()>& drawPercent,
                  const std::function<float(float, float)>& drawRange) const {
        PlanTile(*plantData, sizeX, sizeZ, plantsCountX, plantsCountZ, delta, out, drawPercent, drawRange);
    }
    // The same for a tile that exists only as settings (the content code bakes tiles this way).
    static void PlanTile(const PlantData& kind, float sizeX, float sizeZ, int plantsCountX, int plantsCountZ,
                         float delta, std::vector<PlantPlacement>& out,
                         const std::function<int()>& drawPercent,
                         const std::function<float(float, float)>& drawRange);
    // The worth of the plants under fieldRoot that are still on the field.
    std::int64_t CountPlantCost() const;

    static constexpr const char* kCreatorName = "PlantsTileCreator";

    // The baked plants' records in the field: the first one's index and how many (0 before the tile
    // first came into play).
    std::uint32_t FirstPlant() const { return _firstPlant; }
    std::uint32_t PlantCount() const { return _plantCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Plant(PlantBatches& batches);

    engine::Ref<PlantBatches> _batches;
    bool _lookedForBatches = false;
    bool _planted = false;
    std::uint32_t _firstPlant = 0;
    std::uint32_t _plantCount = 0;
};

} // namespace game
