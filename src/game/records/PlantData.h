#pragma once
// One plant kind: its id (the save data counts harvested plants by it), its worth, the templates
// its tiles, plants, sheaves and truck cargo are made from, its gather sound and particle counts.
// Templates are named here and built by the content code from those names. Authored in
// assets/plants/*.json (PlantDataLoader).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/framework/DataAsset.h"
#include "game/records/PlantModifier.h"
#include "game/records/PlantTemplate.h"

namespace game {

class PlantData : public DataAsset {
public:
    PlantData() = default;
    explicit PlantData(std::string id) : _id(std::move(id)) {}

    const std::string& Id() const { return _id; }
    const std::string& PlantTileTemplate() const { return _plantTileTemplate; }
    bool CanBeInclined() const { return _canBeInclined; }
    std::int64_t PlantCost() const { return _plantCost; }
    const std::string& UIIcon() const { return _uiIcon; }
    const std::vector<PlantTemplate>& PlantTemplates() const { return _plantTemplates; }
    const std::vector<PlantModifier>& PlantModifiers() const { return _plantModifiers; }
    const std::string& SheafTemplate() const { return _sheafTemplate; }
    const std::string& CartProp() const { return _cartProp; }
    const std::string& GatherSound() const { return _gatherSound; }
    int PlantParticleQuantity() const { return _plantParticleQuantity; }
    int SheafParticleQuantity() const { return _sheafParticleQuantity; }
    const std::string& DisplayName() const { return _displayName; }
    const engine::Color& Color() const { return _color; }
    const engine::Color& AccentColor() const { return _accentColor; }

    // One plant template drawn by weight from the shared random source; empty when the kind has none.
    const std::string& GetPlantTemplate() const;
    // The template for a draw r in 0..99: the first whose running sum of chances reaches r, else the
    // first. Empty when the kind has none.
    const std::string& PlantTemplateFor(int r) const;

    // Authored (declaration order of the kind's record)
    std::string _id;
    std::string _plantTileTemplate;
    bool _canBeInclined = true;
    std::int64_t _plantCost = 1;
    std::string _uiIcon;
    std::vector<PlantTemplate> _plantTemplates;
    std::vector<PlantModifier> _plantModifiers;
    std::string _sheafTemplate;
    std::string _cartProp;
    std::string _gatherSound; // sound event name
    int _plantParticleQuantity = 1;
    int _sheafParticleQuantity = 1;
    // For the menus and the procedural models: the kind's name and its two colours.
    std::string _displayName;
    engine::Color _color;
    engine::Color _accentColor;
};

} // namespace game
