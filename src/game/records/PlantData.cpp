/*
 * Picks a plant template by weight: GetPlantTemplate makes the draw, PlantTemplateFor maps it to a
 * template.
 */
#include "game/records/PlantData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {
const std::string kNone;
} // namespace

const std::string& PlantData::GetPlantTemplate() const {
    // With fewer than two templates no random number is consumed, so the shared sequence does not
    // advance.
    if (_plantTemplates.size() < 2) return PlantTemplateFor(0);
    return PlantTemplateFor(engine::Random::Range(0, 100));
}

const std::string& PlantData::PlantTemplateFor(int r) const {
    if (_plantTemplates.empty()) {
        engine::Log::Error(fmt::format("PlantData:: ({}) has no plant templates", _id));
        return kNone;
    }
    if (_plantTemplates.size() < 2) return _plantTemplates[0].plantTemplate;
    // With chances 70 and 30, r = 70 takes the first template (70 >= 70) and r = 71 the second.
    long long sum = 0;
    for (const auto& t : _plantTemplates) {
        sum += t.chance;
        if (sum >= r) return t.plantTemplate;
    }
    return _plantTemplates[0].plantTemplate;
}

} // namespace game
