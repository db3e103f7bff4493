/*
 * Chooses a sheaf by one distance query followed by two sector tests. Check collects candidates
 * within the larger range, sorts each into the near or the wide sector with InSector, and keeps
 * the closest of each. The result goes into the shared SelectedSheaf, where other tasks of the
 * tree can read or clear it. While a selection stands, no new search is made.
 */
#include "game/opponents/CanSeeSheaf.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/SheafManager.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

void CanSeeSheaf::BindParams(engine::bt::Params& params) {
    AIConditional::BindParams(params);
    params.Bind("SelectedSheaf", SelectedSheaf);
    params.Bind("TaskPriority", TaskPriority);
    params.Bind("HighPriorityFOV", HighPriorityFOV);
    params.Bind("LowProprityFOV", LowProprityFOV);
    params.Bind("HighPriorityRange", HighPriorityRange);
    params.Bind("LowPriorityRange", LowPriorityRange);
}

bool CanSeeSheaf::InSector(const engine::Vector3& target, const engine::Vector3& left,
                           const engine::Vector3& right, const engine::Vector3& up, float radius,
                           const engine::Vector3& position) {
    if (radius <= 0.0f) return false;
    const engine::Vector3 d = target - position;
    if (engine::math::SqrMagnitude(d) > radius * radius) return false;
    return engine::math::SignedAngle(left, d, up) >= 0.0f && engine::math::SignedAngle(right, d, up) <= 0.0f;
}

bool CanSeeSheaf::Check() {
    HarvesterMachine* harvester = Harvester();
    SheafManager* sheaves = SheafManager::Instance();
    if (!harvester || !harvester->IsRunning() || !sheaves) return false;
    // An existing choice is kept even if a closer sheaf has turned up, so the bot does not switch
    // between targets; it has to be cleared before another is picked.
    if (SelectedSheaf.Get()) return true;

    const engine::Vector3 position = harvester->Position();
    const float nearRange = HighPriorityRange.Get(), wideRange = LowPriorityRange.Get();
    _candidates.clear();
    // One query with the larger range serves both sectors; InSector applies each sector's own
    // radius afterwards.
    sheaves->GetNearestSheaf(_candidates, position, std::max(nearRange, wideRange));
    if (_candidates.empty()) return false;

    // The dereference relies on AITask::Setup: a harvester is only ever obtained through a ticker,
    // so a non-null harvester means OwnNode is non-null as well.
    const engine::Transform& node = *OwnNode();
    const engine::Vector3 fwd = node.forward(), up = node.up();
    auto border = [&fwd](float degrees) { return engine::math::AngleAxis(degrees, engine::math::Up) * fwd; };
    // Each field of view is split evenly about the forward direction: 45 gives borders at -22.5
    // and 22.5, and 360 gives two halves of 180, the widest InSector can judge.
    const engine::Vector3 nearLeft = border(-HighPriorityFOV.Get() * 0.5f);
    const engine::Vector3 nearRight = border(HighPriorityFOV.Get() * 0.5f);
    const engine::Vector3 wideLeft = border(-LowProprityFOV.Get() * 0.5f);
    const engine::Vector3 wideRight = border(LowProprityFOV.Get() * 0.5f);

    engine::Transform* nearTarget = nullptr;
    engine::Transform* wideTarget = nullptr;
    float nearBest = 0.0f, wideBest = 0.0f;
    for (engine::Transform* candidate : _candidates) {
        // The manager also lists sheaves that were gathered since; one of those is no target.
        if (!candidate->gameObject().activeInHierarchy()) continue;
        const engine::Vector3 p = candidate->position();
        const float d2 = engine::math::SqrMagnitude(p - position);
        if (InSector(p, nearLeft, fwd, up, nearRange, position) ||
            InSector(p, fwd, nearRight, up, nearRange, position)) {
            // The strict comparison keeps the first candidate listed when two are equally far
            // away.
            if (!nearTarget || d2 < nearBest) nearTarget = candidate, nearBest = d2;
        } else if (InSector(p, wideLeft, fwd, up, wideRange, position) ||
                   InSector(p, fwd, wideRight, up, wideRange, position)) {
            if (!wideTarget || d2 < wideBest) wideTarget = candidate, wideBest = d2;
        }
    }
    // Any sheaf in the near sector wins, even when one in the wide sector is closer.
    engine::Transform* target = nearTarget ? nearTarget : wideTarget;
    SelectedSheaf.Set(target);
    return target != nullptr;
}

} // namespace game
