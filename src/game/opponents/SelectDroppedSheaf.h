#pragma once
// Action: a placeholder for choosing among dropped sheaves. Takes its harvester and clears its own
// selection when it starts; always fails, so a selector moves on.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/opponents/AIAction.h"

namespace game {

class SelectDroppedSheaf : public AIAction {
public:
    engine::bt::Shared<engine::Ref<engine::GameObject>> m_SharedGO;
    // "Priority" in a tree file.
    float PriorityValue = 1.0f;

    float Priority() const override { return PriorityValue; }

    void BindParams(engine::bt::Params& params) override;
    void Start() override;
    engine::bt::Status Update() override { return engine::bt::Status::Failure; }

private:
    engine::Ref<HarvesterMachine> _machine;
    engine::Ref<engine::Transform> _selected;
};

} // namespace game
