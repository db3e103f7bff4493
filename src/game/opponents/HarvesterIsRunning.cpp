/*
 * Start looks the harvester up and keeps a reference, and Check only asks that reference. A
 * HarvesterGO changed later goes unnoticed until Start runs again; no machine means false.
 */
#include "game/opponents/HarvesterIsRunning.h"

#include "game/framework/ComponentLookup.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

void HarvesterIsRunning::BindParams(engine::bt::Params& params) {
    AIConditional::BindParams(params);
    params.Bind("HarvesterGO", HarvesterGO);
}

void HarvesterIsRunning::Start() {
    engine::GameObject* go = HarvesterGO.Get().Get();
    _machine = go ? ComponentLookup::GetRef<HarvesterMachine>(*go) : nullptr;
}

bool HarvesterIsRunning::Check() {
    HarvesterMachine* machine = _machine.Get();
    return machine && machine->IsRunning();
}

} // namespace game
