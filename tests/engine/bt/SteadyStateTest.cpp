// Ticking a built tree allocates nothing, interruptions and priority re-ordering included.
#include <gtest/gtest.h>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/AllocationCounter.h"

namespace {

using namespace engine::bt;

// Runs for `length` updates, then succeeds; priority follows a shared variable.
class Drive : public Action {
public:
    void BindParams(Params& params) override {
        params.Bind("length", _length);
        params.Bind("weight", _weight);
    }
    // Reloads the counter for each activation, so a Drive that was interrupted runs its full
    // length again.
    void Start() override { _left = _length; }
    // A length of 2 gives Running and then Success; the default of 1 succeeds on its first update.
    Status Update() override { return --_left > 0 ? Status::Running : Status::Success; }
    void Stop() override { _left = 0; }
    float Priority() const override { return _weight.Get(); }

private:
    int _length = 1;
    int _left = 0;
    Shared<float> _weight = 0.0f;
};

class Flag : public Condition {
public:
    void BindParams(Params& params) override { params.Bind("on", _on); }
    bool Check() override { return _on.Get(); }

private:
    Shared<bool> _on = false;
};

// Three branches of falling rank, with Danger over Seen over a fallback, so that flipping the two
// flags keeps interrupting whatever runs below.
TEST(SteadyState, TickingAllocatesNothing) {
    TaskRegistry registry;
    registry.Register<Drive>("Drive");
    registry.Register<Flag>("Flag");
    Tree tree = TreeAsset::Parse(R"({
        "variables": {"Danger": "bool", "Seen": "bool", "Weight": "float"},
        "root": {"type": "PrioritySelector", "children": [
            {"type": "Sequence", "children": [{"task": "Flag", "params": {"on": "$Danger"}},
                                              {"task": "Drive", "params": {"length": 2}}]},
            {"type": "Sequence", "children": [{"task": "Flag", "params": {"on": "$Seen"}},
                {"type": "PrioritySelector", "order": "priority", "children": [
                    {"task": "Drive", "params": {"length": 5, "weight": "$Weight"}},
                    {"type": "Inverter", "child": {"task": "Drive", "params": {"length": 3, "weight": 1}}}]}]},
            {"type": "AlwaysSucceed", "child": {"task": "Drive", "params": {"length": 4}}}
        ]}})",
                                 "steady.json", registry)
                    .Instantiate();
    // Looked up once, before counting starts, so that the loop measures ticks and not searches by
    // name.
    bool* danger = tree.GetBlackboard().Find<bool>("Danger");
    bool* seen = tree.GetBlackboard().Find<bool>("Seen");
    float* weight = tree.GetBlackboard().Find<float>("Weight");
    ASSERT_TRUE(danger && seen && weight);

    int running = 0;
    // Taken after the tree is built: building may allocate, ticking may not.
    const std::uint64_t allocationsBefore = engine::AllocationCounter::Count();
    // Danger is set on one tick in 7 and Seen on 6 in 11, so their combinations keep shifting.
    // Weight goes 0, 1, 2 around the fixed 1 of the other Drive, which covers below, equal and
    // above.
    for (int i = 0; i < 1000; ++i) {
        *danger = i % 7 == 0;
        *seen = i % 11 < 6;
        *weight = static_cast<float>(i % 3);
        if (tree.Tick() == Status::Running) ++running;
    }
    EXPECT_EQ(engine::AllocationCounter::Count() - allocationsBefore, 0u);
    // Without this, a tree that finished on each tick would pass without ever having had anything
    // to resume or interrupt.
    EXPECT_GT(running, 0);
}

} // namespace
