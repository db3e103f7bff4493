// Variables shared by the tasks of one tree, never between trees; owners and set-up.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Log.h"

namespace {

using namespace engine::bt;
using ::testing::ElementsAre;

// A game object the tree reads and writes in place, one per tree.
struct ScanData {
    // Sums the steps of the Count tasks that share this object, which shows whether they wrote to
    // one instance or to separate ones.
    int hits = 0;
};

struct Agent {
    std::string name;
};

// Adds `step` to `counter` and to the scan's hits on every update.
class Count : public Action {
public:
    // The names are the keys under "params" in the tree's text. A "$Name" value ties a Shared
    // member to that blackboard variable; a literal or a missing key leaves the task with a value
    // of its own.
    void BindParams(Params& params) override {
        params.Bind("counter", counter);
        params.Bind("step", step);
        params.Bind("scan", scan);
    }
    Status Update() override {
        counter.Value() += step;
        scan->hits += step;
        return Status::Success;
    }
    Shared<int> counter = 0;
    // A plain member rather than a Shared one: a setting of this task, 1 unless the text gives
    // another.
    int step = 1;
    Shared<ScanData> scan;
};

// Remembers what it saw, for the test to read.
struct Seen {
    std::vector<int> counters;
    // Addresses, not copies, so tests can tell one shared object from two equal ones. They may be
    // followed only while the tree they came from lives.
    std::vector<const ScanData*> scans;
    std::vector<std::string> setups;
    int misreadOwners = 0;
};

// Records what it reads and then succeeds, so a Sequence goes on past it and a Selector stops at
// it.
class Look : public Condition {
public:
    explicit Look(Seen& seen) : _seen(seen) {}
    void BindParams(Params& params) override {
        params.Bind("counter", counter);
        params.Bind("scan", scan);
    }
    void Setup(const TaskContext& context) override {
        const Agent* agent = context.owner.As<Agent>();
        _seen.setups.push_back(agent ? agent->name : "no agent");
        // The owner is an Agent or absent in these tests, so asking for another type must give
        // null; a hit here means the type was not checked.
        if (context.owner.As<ScanData>()) ++_seen.misreadOwners;
    }
    bool Check() override {
        _seen.counters.push_back(counter.Get());
        _seen.scans.push_back(&scan.Get());
        return true;
    }
    // The default of -1 differs from the 0 that an int variable starts with, so an unbound reader
    // can be told from a bound one.
    Shared<int> counter = -1;
    Shared<ScanData> scan;

private:
    Seen& _seen;
};

class Blackboards : public ::testing::Test {
protected:
    Blackboards() {
        registry.RegisterType<ScanData>("ScanData");
        registry.Register<Count>("Count");
        // Look needs a reference to the fixture's record, so it is registered with a factory
        // instead of by type. The trees are locals of the test bodies and die before the record
        // does.
        registry.Register("Look", [this] { return std::make_unique<Look>(seen); });
    }
    TreeAsset Asset(const std::string& text) { return TreeAsset::Parse(text, "test.json", registry); }

    TaskRegistry registry;
    Seen seen;
};

TEST_F(Blackboards, TasksOfOneTreeShareVariablesThatOtherTreesDoNotSee) {
    const TreeAsset asset = Asset(R"({
        "variables": {"Hits": {"type": "int", "value": 10}, "Scan": "ScanData"},
        "root": {"type": "Sequence", "children": [
            {"task": "Count", "params": {"counter": "$Hits", "step": 2, "scan": "$Scan"}},
            {"task": "Look", "params": {"counter": "$Hits", "scan": "$Scan"}}
        ]}
    })");
    Tree first = asset.Instantiate();
    Tree second = asset.Instantiate();

    first.Tick();
    first.Tick();
    second.Tick();
    ASSERT_EQ(seen.counters.size(), 3u);
    // Count runs before Look in the Sequence, so Look sees 10 + 2, then 14 on the second tick. The
    // second tree starts from 10 again and also reads 12.
    EXPECT_EQ(seen.counters[0], 12);
    EXPECT_EQ(seen.counters[1], 14);
    EXPECT_EQ(seen.counters[2], 12);

    // One game object per tree, the same one for both of its tasks.
    EXPECT_EQ(seen.scans[0], first.GetBlackboard().Find<ScanData>("Scan"));
    EXPECT_EQ(seen.scans[2], second.GetBlackboard().Find<ScanData>("Scan"));
    EXPECT_NE(seen.scans[0], seen.scans[2]);
    // Two ticks of step 2. The other tree's tick went to its own object.
    EXPECT_EQ(first.GetBlackboard().Find<ScanData>("Scan")->hits, 4);
    EXPECT_EQ(*first.GetBlackboard().Find<int>("Hits"), 14);
}

TEST_F(Blackboards, LiteralsAndDefaultsBelongToTheirTask) {
    const TreeAsset asset = Asset(R"({
        "variables": {"Hits": "int", "Scan": "ScanData"},
        "root": {"type": "Sequence", "children": [
            {"task": "Count", "params": {"counter": 100, "scan": "$Scan"}},
            {"task": "Look", "params": {"counter": "$Hits", "scan": "$Scan"}},
            {"task": "Look"}
        ]}
    })");
    Tree tree = asset.Instantiate();
    tree.Tick();
    tree.Tick();
    // The literal counter is the writer's own: the shared one stays 0, the unbound reader keeps its default.
    EXPECT_EQ(seen.counters, (std::vector<int>{0, -1, 0, -1}));
    // The first Look reads "$Scan"; the second has no params and so an object of its own.
    EXPECT_NE(seen.scans[0], seen.scans[1]);
}

TEST_F(Blackboards, GameCodeSetsDeclaredVariablesOfTheRightTypeOnly) {
    const TreeAsset asset = Asset(R"({
        "variables": {"Hits": "int", "Scan": "ScanData"},
        "root": {"task": "Look", "params": {"counter": "$Hits"}}
    })");
    Tree tree = asset.Instantiate();
    Blackboard& board = tree.GetBlackboard();
    // Captures from here on, after parsing and instantiation, so the count below covers just the
    // calls on the board.
    engine::LogCapture log;

    EXPECT_TRUE(board.Set("Hits", 7));
    EXPECT_FALSE(board.Set("Hits", 7.5f));
    EXPECT_FALSE(board.Set("Hitz", 7));
    EXPECT_EQ(board.Find<float>("Hits"), nullptr);
    // One warning for the wrong type and one for the unknown name. Find with the wrong type
    // returns null without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"Hits\" holds int, not float"));
    EXPECT_TRUE(log.Contains("no variable \"Hitz\""));

    // Add refuses a name that is already declared and leaves its value alone: the tick below still
    // reads 7, not 3.
    EXPECT_EQ(board.Add<int>("Hits", 3), nullptr);
    ASSERT_NE(board.Add<std::string>("Name", "bot"), nullptr);
    EXPECT_TRUE(board.Set("Name", "other"));
    EXPECT_EQ(*board.Find<std::string>("Name"), "other");

    tree.Tick();
    EXPECT_EQ(seen.counters, (std::vector<int>{7}));
}

TEST_F(Blackboards, TasksAreSetUpOncePerTreeWithTheirOwner) {
    const TreeAsset asset = Asset(R"({"root": {"type": "Selector", "children": [
        {"task": "Look"}, {"task": "Look"}]}})");
    EXPECT_TRUE(seen.setups.empty()); // checking the file at load sets nothing up

    // The trees are handed pointers to the agents, which are declared first and so outlive them.
    Agent red{"red"};
    Agent blue{"blue"};
    Tree a = asset.Instantiate(&red);
    Tree b = asset.Instantiate(&blue);
    Tree c = asset.Instantiate();
    a.Tick();
    // Only the first tree was ticked, yet all three are set up, so Instantiate does it and a tick
    // does not repeat it. The second Look of each Selector is set up too, although the first one
    // succeeds and the Selector never reaches it.
    EXPECT_THAT(seen.setups, ElementsAre("red", "red", "blue", "blue", "no agent", "no agent"));
    EXPECT_EQ(seen.misreadOwners, 0);
}

} // namespace
