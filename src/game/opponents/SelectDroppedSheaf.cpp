/*
 * Binds the task's parameters by name and, on each start, looks up the harvester on the shared
 * object.
 */
#include "game/opponents/SelectDroppedSheaf.h"

#include "engine/core/Transform.h"
#include "game/framework/ComponentLookup.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

void SelectDroppedSheaf::BindParams(engine::bt::Params& params) {
    AIAction::BindParams(params);
    params.Bind("m_SharedGO", m_SharedGO);
    params.Bind("Priority", PriorityValue);
}

void SelectDroppedSheaf::Start() {
    engine::GameObject* go = m_SharedGO.Get().Get();
    // An unset shared object gives null here, so the harvester of an earlier start is not kept.
    _machine = go ? ComponentLookup::GetRef<HarvesterMachine>(*go) : nullptr;
    _selected = nullptr;
}

} // namespace game
