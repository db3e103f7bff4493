#pragma once
// Anything a harvester can gather: a plant standing in a tile, or a sheaf.
#include "engine/core/Component.h"

namespace game {

class PlantData;

class HarvestResource : public engine::Component {
public:
    explicit HarvestResource(engine::GameObject& owner) : engine::Component(owner) {}

    PlantData* GetPlantData() const { return _plantData; }
    bool IsSheaf() const { return _isSheaf; }

    PlantData* _plantData = nullptr;
    bool _isSheaf = false;
};

} // namespace game
