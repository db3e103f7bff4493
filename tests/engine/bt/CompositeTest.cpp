// How composites drive their children: order, resumption, guards, interruption and stop hooks.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/bt/BehaviourTree.h"

namespace {

using engine::bt::Action;
using engine::bt::Condition;
using engine::bt::Params;
using engine::bt::Status;
using engine::bt::TaskContext;
using engine::bt::Tree;
using nlohmann::json;
using ::testing::ElementsAre;

// Script and counters of one named task. A test changes result, check or priority between ticks,
// and the task reads them through a pointer on its next call, so the tree need not be rebuilt.
struct Probe {
    Status result = Status::Success; // what an action's Update returns
    bool check = true;               // what a condition's Check returns
    float priority = 0.0f;
    int starts = 0;
    int updates = 0;
    int stops = 0;
};

// Probes by name plus one list of everything that happened, in order.
struct Journal {
    // Tasks keep pointers to these elements. A std::map does not move its elements when other
    // names are added, so the pointers stay good until the map itself is cleared or replaced.
    std::map<std::string, Probe> probes;
    std::vector<std::string> events;
    // Hands over the events and leaves the list empty, so the next check sees only what happened
    // since this one. The counters in the probes are left alone and go on adding up.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class ProbeAction : public Action {
public:
    explicit ProbeAction(Journal& journal) : _journal(journal) {}
    void BindParams(Params& params) override { params.Bind("name", _name); }
    // The name is the key, so BindParams must have filled it before this runs. A name the test
    // never mentioned gets a default probe that succeeds, and two tasks with the same name share
    // one probe.
    void Setup(const TaskContext&) override { _probe = &_journal.probes[_name]; }
    void Start() override { Note("start", _probe->starts); }
    Status Update() override {
        Note("update", _probe->updates);
        return _probe->result;
    }
    void Stop() override { Note("stop", _probe->stops); }
    float Priority() const override { return _probe->priority; }

private:
    // Raises the counter it is given and logs the call as "name.what", so one call can be checked
    // both by number and by its place among the other tasks' events.
    void Note(const char* what, int& counter) {
        ++counter;
        _journal.events.push_back(_name + "." + what);
    }
    Journal& _journal;
    std::string _name;
    Probe* _probe = nullptr;
};

class ProbeCondition : public Condition {
public:
    explicit ProbeCondition(Journal& journal) : _journal(journal) {}
    void BindParams(Params& params) override { params.Bind("name", _name); }
    void Setup(const TaskContext&) override { _probe = &_journal.probes[_name]; }
    // Counted but not logged: the event lists in the tests show a condition only as "name.check",
    // with no "start" before it.
    void Start() override { ++_probe->starts; }
    bool Check() override {
        // A check counts as an update, so one field tells how often either kind of task was
        // driven.
        ++_probe->updates;
        _journal.events.push_back(_name + ".check");
        return _probe->check;
    }
    // Conditions need a priority too, since a sequence that begins with a guard takes its weight
    // from that guard.
    float Priority() const override { return _probe->priority; }

private:
    Journal& _journal;
    std::string _name;
    Probe* _probe = nullptr;
};

json Act(const std::string& name) {
    return {{"task", "Act"}, {"params", {{"name", name}}}};
}
json Check(const std::string& name, bool invert = false) {
    return {{"task", "Check"}, {"params", {{"name", name}}}, {"invert", invert}};
}
// The JSON library turns a braced list of pairs that begin with strings into an object, and the
// moved vector becomes an array in the same order, which is the order the composite tries its
// children in.
json Group(const std::string& type, std::vector<json> children) {
    return {{"type", type}, {"children", std::move(children)}};
}
json ByPriority(const std::string& type, std::vector<json> children) {
    json node = Group(type, std::move(children));
    node["order"] = "priority";
    return node;
}
json Wrap(const std::string& type, json child) {
    return {{"type", type}, {"child", std::move(child)}};
}

class Composites : public ::testing::Test {
protected:
    // Both factories capture the fixture, so the tasks of all trees in a test write to the same
    // journal. The trees hold references into the fixture and must not outlive it; the tests keep
    // them as locals.
    Composites() {
        registry.Register("Act", [this] { return std::make_unique<ProbeAction>(journal); });
        registry.Register("Check", [this] { return std::make_unique<ProbeCondition>(journal); });
    }
    // Goes through the same JSON form as a tree file. The asset is a temporary that is gone when
    // this returns, so the tests also rely on a tree living on without its asset.
    Tree Build(json root) {
        return engine::bt::TreeAsset::FromJson({{"root", std::move(root)}}, "test.json", registry)
            .Instantiate();
    }
    Probe& operator[](const std::string& name) { return journal.probes[name]; }

    Journal journal;
    engine::bt::TaskRegistry registry;
};

// The three child results belong to A, B and C in that order; updated lists the children that the
// single tick must have reached.
struct OneTickCase {
    const char* type;
    std::vector<Status> children;
    Status expected;
    std::vector<std::string> updated;
};

// A sequence goes on past success and a selector past failure; the first other status ends the
// pass. With S, F, S a sequence updates A and B, returns Failure and never touches C.
TEST_F(Composites, OnePassStopsWhereTheCompositeIsDecided) {
    const Status S = Status::Success, F = Status::Failure, R = Status::Running;
    const std::vector<OneTickCase> cases = {
        {"Sequence", {S, S, S}, S, {"A", "B", "C"}},
        {"Sequence", {S, F, S}, F, {"A", "B"}},
        {"Sequence", {S, R, S}, R, {"A", "B"}},
        {"Selector", {F, F, F}, F, {"A", "B", "C"}},
        {"Selector", {F, S, F}, S, {"A", "B"}},
        {"Selector", {F, R, S}, R, {"A", "B"}},
        {"PrioritySelector", {F, F, F}, F, {"A", "B", "C"}},
        {"PrioritySelector", {F, R, S}, R, {"A", "B"}},
    };
    for (const OneTickCase& c : cases) {
        // Must come before Build: it destroys the old probes, and a tree built earlier would be
        // left with pointers to them. The previous round's tree is already gone here.
        journal = {};
        const std::vector<std::string> names = {"A", "B", "C"};
        for (std::size_t i = 0; i < names.size(); ++i) (*this)[names[i]].result = c.children[i];
        Tree tree = Build(Group(c.type, {Act("A"), Act("B"), Act("C")}));
        EXPECT_EQ(tree.Tick(), c.expected) << c.type;
        // Collected in the order of names, not of the calls, so this shows which children were
        // reached but not in what sequence.
        std::vector<std::string> updated;
        for (const std::string& n : names)
            if ((*this)[n].updates > 0) updated.push_back(n);
        EXPECT_EQ(updated, c.updated) << c.type;
    }
}

TEST_F(Composites, SequenceResumesItsRunningChildAndStartsEachActivationOnce) {
    (*this)["B"].result = Status::Running;
    Tree tree = Build(Group("Sequence", {Act("A"), Act("B"), Act("C")}));

    EXPECT_EQ(tree.Tick(), Status::Running);
    EXPECT_EQ(tree.Tick(), Status::Running);
    // Two ticks, yet one B.start and no second A.update: the sequence remembers where it was and
    // goes straight back to B.
    EXPECT_THAT(journal.Take(), ElementsAre("A.start", "A.update", "B.start", "B.update", "B.update"));

    (*this)["B"].result = Status::Success;
    EXPECT_EQ(tree.Tick(), Status::Success);
    EXPECT_THAT(journal.Take(), ElementsAre("B.update", "C.start", "C.update"));

    // A finished root starts afresh: a tree repeats for ever.
    EXPECT_EQ(tree.Tick(), Status::Success);
    EXPECT_EQ((*this)["A"].starts, 2);
    EXPECT_EQ((*this)["B"].starts, 2);
    // Stop is for interruption only. B finished by itself in both of its activations, so it never
    // got one.
    EXPECT_EQ((*this)["B"].stops, 0);
}

// Unlike finished actions, conditions that stand before the running child are checked again on
// later ticks, which makes them guards for as long as the body runs.
TEST_F(Composites, SequenceChecksItsConditionsEveryTickAndStopsTheRunningChildWhenOneFails) {
    (*this)["Body"].result = Status::Running;
    Tree tree = Build(Group("Sequence", {Check("Guard"), Act("Body"), Act("After")}));

    tree.Tick();
    tree.Tick();
    EXPECT_THAT(journal.Take(),
                ElementsAre("Guard.check", "Body.start", "Body.update", "Guard.check", "Body.update"));

    (*this)["Guard"].check = false;
    EXPECT_EQ(tree.Tick(), Status::Failure);
    // The guard is asked first, so Body is stopped without getting another update in the tick that
    // ends it.
    EXPECT_THAT(journal.Take(), ElementsAre("Guard.check", "Body.stop"));
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ((*this)["After"].starts, 0);
}

TEST_F(Composites, SelectorResumesItsRunningChildWithoutRetryingEarlierOnes) {
    (*this)["First"].result = Status::Failure;
    (*this)["Second"].result = Status::Running;
    Tree tree = Build(Group("Selector", {Act("First"), Act("Second")}));

    tree.Tick();
    (*this)["First"].result = Status::Success;
    // First would now succeed, but a plain selector stays with its running child and does not ask
    // again. The PrioritySelector tests below show the opposite.
    EXPECT_EQ(tree.Tick(), Status::Running);
    EXPECT_THAT(journal.Take(),
                ElementsAre("First.start", "First.update", "Second.start", "Second.update", "Second.update"));
}

// The higher branch is tried anew on each tick. The running one may be stopped only once the
// higher branch is known to go ahead, and before any action in it starts, so that the two never
// act at the same time.
TEST_F(Composites, PrioritySelectorStopsTheRunningBranchBeforeAHigherOneStarts) {
    (*this)["Guard"].check = false;
    (*this)["High"].result = Status::Running;
    (*this)["Low"].result = Status::Running;
    Tree tree = Build(Group("PrioritySelector", {Group("Sequence", {Check("Guard"), Act("High")}),
                                                 Group("Sequence", {Act("Prep"), Act("Low")})}));

    tree.Tick();
    tree.Tick(); // the higher branch is tried again and fails: the lower one just goes on
    EXPECT_THAT(journal.Take(), ElementsAre("Guard.check", "Prep.start", "Prep.update", "Low.start",
                                            "Low.update", "Guard.check", "Low.update"));

    (*this)["Guard"].check = true;
    EXPECT_EQ(tree.Tick(), Status::Running);
    EXPECT_EQ(tree.Tick(), Status::Running);
    // The order matters here: the check passes, then Low is stopped, then High starts. The second
    // tick finds High already running and adds only a check and an update.
    EXPECT_THAT(journal.Take(), ElementsAre("Guard.check", "Low.stop", "High.start", "High.update",
                                            "Guard.check", "High.update"));

    // Back to the lower branch: it starts from its beginning.
    (*this)["Guard"].check = false;
    tree.Tick();
    // Prep runs again although it had succeeded before, because the interruption made the lower
    // sequence forget its position.
    EXPECT_THAT(journal.Take(), ElementsAre("Guard.check", "High.stop", "Prep.start", "Prep.update",
                                            "Low.start", "Low.update"));
}

// Such a child is never seen Running, since it succeeds within one tick. The interruption must
// therefore also happen on a success, not only when a higher branch begins to run.
TEST_F(Composites, PrioritySelectorInterruptsForAHigherChildThatIsOnlyAConditionOrAFinishedAction) {
    // Both check and result are set in each round, so the same steps drive a condition and an
    // action; the field that does not apply is simply not read.
    for (const json& higher : {Check("Higher"), Act("Higher")}) {
        journal = {};
        (*this)["Higher"].check = false;
        (*this)["Higher"].result = Status::Failure;
        (*this)["Low"].result = Status::Running;
        Tree tree = Build(Group("PrioritySelector", {higher, Act("Low")}));
        tree.Tick();

        (*this)["Higher"].check = true;
        (*this)["Higher"].result = Status::Success;
        EXPECT_EQ(tree.Tick(), Status::Success);
        EXPECT_EQ((*this)["Low"].stops, 1) << higher.dump();
        EXPECT_FALSE(tree.IsRunning());
        tree.Tick();
        // Higher succeeds again and decides the selector before Low is reached, so Low keeps its
        // single start.
        EXPECT_EQ((*this)["Low"].starts, 1) << higher.dump();
    }
}

TEST_F(Composites, PriorityOrderFollowsTaskPrioritiesAsTheyChange) {
    (*this)["A"].result = Status::Running;
    (*this)["B"].result = Status::Running;
    (*this)["A"].priority = 1.0f;
    (*this)["B"].priority = 2.0f;
    (*this)["Idle"].priority = std::numeric_limits<float>::lowest();
    // A sequence weighs as its first child.
    Tree tree = Build(ByPriority("PrioritySelector",
                                 {Act("Idle"), Group("Sequence", {Check("GuardA"), Act("A")}), Act("B")}));

    // The weights are now lowest for Idle, 0 for the sequence (GuardA's, not the 1 of A) and 2 for
    // B. B is tried first, and its Running ends the pass.
    tree.Tick();
    EXPECT_EQ((*this)["B"].starts, 1);
    EXPECT_EQ((*this)["A"].starts, 0);

    (*this)["GuardA"].priority = 3.0f;
    tree.Tick();
    // GuardA's 3 lifts the sequence above B's 2 while B is running, so the new order interrupts B
    // just as a higher authored branch would.
    EXPECT_EQ((*this)["B"].stops, 1);
    EXPECT_EQ((*this)["A"].starts, 1);

    // Equal priorities keep the authored order; the lowest possible priority still runs last.
    (*this)["GuardA"].priority = 2.0f;
    (*this)["A"].result = (*this)["B"].result = Status::Failure;
    (*this)["Idle"].result = Status::Running;
    journal.Take();
    tree.Tick();
    // The sequence and B now tie at 2, and the sequence was authored first. A has no start event
    // because it was still running from the tick before; once it fails, B and then Idle get their
    // turn.
    EXPECT_THAT(journal.Take(),
                ElementsAre("GuardA.check", "A.update", "B.start", "B.update", "Idle.start", "Idle.update"));
}

// Only the task that is running gets a Stop: Short had already succeeded, and the second Abort
// finds nothing left to stop.
TEST_F(Composites, AbortStopsWhatRunsOnceAndTheNextTickStartsAfresh) {
    (*this)["Long"].result = Status::Running;
    Tree tree = Build(Group("Sequence", {Act("Short"), Act("Long")}));
    tree.Abort(); // nothing runs yet
    tree.Tick();

    tree.Abort();
    tree.Abort();
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ((*this)["Long"].stops, 1);
    EXPECT_EQ((*this)["Short"].stops, 0);

    tree.Tick();
    EXPECT_EQ((*this)["Short"].starts, 2);
    EXPECT_EQ((*this)["Long"].starts, 2);
}

TEST_F(Composites, DecoratorsAndInvertedConditionsMapTheirChildStatus) {
    struct Case {
        Status child;
        Status inverter;
        Status alwaysSucceed;
    };
    const Case cases[] = {
        {Status::Success, Status::Failure, Status::Success},
        {Status::Failure, Status::Success, Status::Success},
        {Status::Running, Status::Running, Status::Running},
    };
    for (const Case& c : cases) {
        (*this)["X"].result = c.child;
        // Both trees name the same task X and so share one probe, which lets a single result drive
        // the two decorators.
        Tree inverter = Build(Wrap("Inverter", Act("X")));
        Tree always = Build(Wrap("AlwaysSucceed", Act("X")));
        EXPECT_EQ(inverter.Tick(), c.inverter) << ToString(c.child);
        EXPECT_EQ(always.Tick(), c.alwaysSucceed) << ToString(c.child);
    }

    for (bool check : {true, false}) {
        (*this)["C"].check = check;
        // The invert key gives a condition the effect of an Inverter without a node around it.
        EXPECT_EQ(Build(Check("C", false)).Tick(), check ? Status::Success : Status::Failure);
        EXPECT_EQ(Build(Check("C", true)).Tick(), check ? Status::Failure : Status::Success);
    }
}

// Low sits two decorators down, so the stop has to be handed on twice. Both decorators pass
// Running through unchanged, which is how the selector knows that there is something to interrupt.
TEST_F(Composites, AbortingADecoratorReachesTheActionBelowIt) {
    (*this)["Guard"].check = false;
    (*this)["Low"].result = Status::Running;
    Tree tree = Build(
        Group("PrioritySelector", {Check("Guard"), Wrap("AlwaysSucceed", Wrap("Inverter", Act("Low")))}));
    tree.Tick();
    (*this)["Guard"].check = true;
    tree.Tick();
    EXPECT_EQ((*this)["Low"].stops, 1);
}

} // namespace
