#pragma once
// Condition: the harvester on HarvesterGO is running.
#include "engine/core/GameObject.h"
#include "game/opponents/AIConditional.h"

namespace game {

class HarvesterIsRunning : public AIConditional {
public:
    engine::bt::Shared<engine::Ref<engine::GameObject>> HarvesterGO;

    void BindParams(engine::bt::Params& params) override;
    void Start() override;
    bool Check() override;

private:
    engine::Ref<HarvesterMachine> _machine;
};

} // namespace game
