#pragma once
// Runs one harvester's behaviour tree through the update loop about ten times a second, with a
// little random jitter so that the bots' work falls on different frames. Sits on the harvester's
// object; the tree's tasks reach their harvester, and steer it, through here.
//
// Steering: the tasks turn through TurnTo. Normally that is the harvester's own TurnTo; with
// `courseRequested` set, the wanted course goes there instead (the autopilot turns it into swipes).
#include <functional>
#include <optional>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/framework/UpdateSystem.h"

namespace game {

class HarvesterMachine;

class TreeTicker : public engine::Component, public IUpdatable {
public:
    // The tree variable (type GameObject) that is set to this object when the tree is made.
    static constexpr const char* kSelfVariable = "Self";

    explicit TreeTicker(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    float _tickEach = 0.1f;
    float _extraRndValue = 0.02f;

    // Takes the place of the harvester's TurnTo for every turn the tree asks for.
    std::function<void(float course)> courseRequested;

    // Makes this object's tree from `asset` (a previous one is dropped). Tasks are set up now, so
    // the harvester must already be on this object.
    void SetTree(const engine::bt::TreeAsset& asset);
    bool HasTree() const { return _tree.has_value(); }
    engine::bt::Tree* GetTree() { return _tree ? &*_tree : nullptr; }
    // One pass of the tree now, whatever the timer says.
    void Tick();

    HarvesterMachine* Harvester() const { return _harvester.Get(); }
    void TurnTo(float course);
    void TurnTo(const engine::Vector3& direction);

    // The ticker a task was made for; null when the tree has another owner.
    static TreeTicker* Of(const engine::bt::TaskContext& context);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    std::optional<engine::bt::Tree> _tree;
    engine::Ref<HarvesterMachine> _harvester;
    float _tickTimer = 0;
};

} // namespace game
