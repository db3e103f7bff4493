#include "game/field/SheafManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/field/Sheaf.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/PoolingExt.h"
#include "game/records/PlantData.h"

namespace game {

void SheafManager::Awake() {
    if (!_instance) _instance = this;
    // The list keeps every sheaf handed out in a match; a long one on the largest field hands out
    // a few hundred to a couple of thousand, so it seldom grows while sheaves are flying.
    _spawnedSheaf.reserve(2048);
}

void SheafManager::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

Sheaf* SheafManager::SpawnSheaf(const PlantData& data) {
    const engine::Prefab* sheafTemplate = TemplateRegistry::Find(data.SheafTemplate());
    if (!sheafTemplate) {
        engine::Log::Error(
            fmt::format("SheafManager:: ({}) has no sheaf template \"{}\"", data.Id(), data.SheafTemplate()));
        return nullptr;
    }
    Sheaf* sheaf = PoolingExt::Pool<Sheaf>(*sheafTemplate);
    if (!sheaf) return nullptr;
    sheaf->SetLifeTime(m_MaxSheafLifeTime);
    _spawnedSheaf.emplace_back(sheaf);
    return sheaf;
}

void SheafManager::Reset() {
    for (auto& listed : _spawnedSheaf)
        if (Sheaf* sheaf = listed.Get()) sheaf->Decommission();
    _spawnedSheaf.clear();
}

void SheafManager::GetNearestSheaf(std::vector<engine::Transform*>& buffer, const engine::Vector3& position,
                                   float maxDistance) const {
    for (const auto& listed : _spawnedSheaf) {
        Sheaf* sheaf = listed.Get();
        if (!sheaf) continue; // destroyed with its pool
        if (engine::math::Distance(sheaf->Position(), position) <= maxDistance)
            buffer.push_back(&sheaf->transform());
    }
}

} // namespace game
