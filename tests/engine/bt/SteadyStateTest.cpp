// Ticking a built tree allocates nothing, interruptions and priority re-ordering included.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/bt/BehaviourTree.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
} // namespace

// Counts every allocation of the program while a test asks for it. GCC sees the malloc behind the
// replaced operator new and mistakes the matching free for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine::bt;

// Runs for `length` updates, then succeeds; priority follows a shared variable.
class Drive : public Action {
public:
    void BindParams(Params& params) override {
        params.Bind("length", _length);
        params.Bind("weight", _weight);
    }
    void Start() override { _left = _length; }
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
    bool* danger = tree.GetBlackboard().Find<bool>("Danger");
    bool* seen = tree.GetBlackboard().Find<bool>("Seen");
    float* weight = tree.GetBlackboard().Find<float>("Weight");
    ASSERT_TRUE(danger && seen && weight);

    int running = 0;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 1000; ++i) {
        *danger = i % 7 == 0;
        *seen = i % 11 < 6;
        *weight = static_cast<float>(i % 3);
        if (tree.Tick() == Status::Running) ++running;
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(running, 0);
}

} // namespace
