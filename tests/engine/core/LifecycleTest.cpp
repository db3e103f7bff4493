/*
 * Checks how a scene drives its objects through frames: the order of component callbacks,
 * activation, prefab building, transform parenting, the clock, and the limit on work that keeps
 * queuing more work. Probe components append their callbacks to one global list, which the tests
 * compare with the exact sequence they expect. Adding a component to an active object wakes it at
 * once, while starts and destroys are queued until a frame is run. The fixture clears the shared
 * state before each test, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Asks for Update and LateUpdate in its constructor. The id goes in front of each event, so the
// callbacks of several objects can be told apart in one list.
struct Probe : Component {
    std::string id;
    Probe(GameObject& g, std::string i) : Component(g), id(std::move(i)) {
        WantUpdates(kUpdate | kLateUpdate);
    }
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
};

// Switches its object off in the middle of being woken, the awkward moment for the code that is
// activating it.
struct DisableSelfOnAwake : Component {
    using Component::Component;
    void Awake() override { gameObject().SetActive(false); }
};

// Links of a chain that would never end on its own: each queues the next while links are left.
int g_linksLeft = 0;
struct DestroyLink : Component {
    using Component::Component;
    void OnDestroy() override {
        // Decrements even when it stops, so the count ends at -1. A negative value therefore means
        // that the last link has run, while 0 means that one is still waiting.
        if (g_linksLeft-- <= 0) return;
        auto& next = gameObject().scene().CreateGameObject("link");
        next.AddComponent<DestroyLink>();
        // Queued from inside OnDestroy, so the queue grows while it is being worked through.
        gameObject().scene().Destroy(next);
    }
};
struct StartLink : Component {
    using Component::Component;
    void Start() override {
        if (g_linksLeft-- > 0) gameObject().scene().CreateGameObject("link").AddComponent<StartLink>();
    }
};

class CoreTest : public ::testing::Test {
protected:
    // The event list is global, and the clock and the dispatcher are reached through static calls,
    // so they would carry over from one test to the next.
    void SetUp() override {
        g_events.clear();
        FrameLoop::ResetClock();
        Dispatcher::Reset();
    }
    Scene scene;
};
} // namespace

TEST_F(CoreTest, CallbackOrderThroughAFrameAndDestroy) {
    auto& go = scene.CreateGameObject("a");
    go.AddComponent<Probe>("p");
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    FrameLoop::RunFrame(scene, 1.0f / 60);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    g_events.clear();
    // Only queues the object. It still gets Update and LateUpdate in the next frame, and OnDisable
    // and OnDestroy follow at the end of it.
    scene.Destroy(go);
    Ref<GameObject> ref(go);
    EXPECT_TRUE(ref); // deferred to the end of the frame
    FrameLoop::RunFrame(scene, 1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsWaitForActivationAndPrefabsAwakeAfterBuilding) {
    auto& parent = scene.CreateGameObject("parent");
    parent.SetActive(false);
    auto& child = scene.CreateGameObject("child", &parent.transform());
    // The child is active itself but its parent is not, so even Awake is held back until the
    // parent is switched on.
    child.AddComponent<Probe>("c");
    EXPECT_TRUE(g_events.empty());
    parent.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_events.clear();

    bool childSeenDuringBuild = false;
    Prefab prefab("thing", [&](GameObject& root) {
        root.AddComponent<Probe>("root");
        auto& sub = root.scene().CreateGameObject("sub", &root.transform());
        sub.AddComponent<Probe>("sub");
        // The builder adds both probes, yet nothing may have been logged by now: callbacks wait
        // until the whole prefab stands, then run for the root before its child.
        childSeenDuringBuild = !g_events.empty();
    });
    auto& copy = scene.Instantiate(prefab, &parent.transform());
    EXPECT_FALSE(childSeenDuringBuild);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "sub.Awake", "sub.OnEnable"}));
    EXPECT_EQ(copy.transform().parent(), &parent.transform());

    auto& hidden = scene.CreateGameObject("hidden");
    hidden.AddComponent<DisableSelfOnAwake>();
    EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(CoreTest, ParentingKeepsOrMovesTheWorldPlacement) {
    auto& a = scene.CreateGameObject("a");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetRotation(math::Euler(0, 90, 0));
    a.transform().SetLocalScale({2, 2, 2});
    auto& b = scene.CreateGameObject("b");
    b.transform().SetPosition({10, 0, 4});

    b.transform().SetParent(&a.transform(), true);
    EXPECT_NEAR(glm::distance(b.transform().position(), Vector3(10, 0, 4)), 0, 1e-4);
    // +Z of the world is -X in a's frame (a faces +X), at half scale.
    EXPECT_NEAR(glm::distance(b.transform().localPosition(), Vector3(-2, 0, 0)), 0, 1e-4);

    // With false the local values are kept, so the local (-2, 0, 0) becomes the world position.
    b.transform().SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(b.transform().position(), Vector3(-2, 0, 0)), 0, 1e-4);
    b.transform().SetParent(&a.transform(), false);
    // Local -2 at scale 2 is -4 along a's X axis, which points to -Z of the world after the turn.
    // That adds +4 in Z to a's position and gives (10, 0, 4) again.
    EXPECT_NEAR(glm::distance(b.transform().position(), Vector3(10, 0, 4)), 0, 1e-4);

    // Moving the parent moves the cached world position of the child.
    a.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(b.transform().position(), Vector3(0, 0, 4)), 0, 1e-4);
}

TEST_F(CoreTest, TimeScaleZeroGivesZeroDeltaAndNoFixedSteps) {
    struct Fixed : Component {
        int steps = 0;
        float lastDelta = -1;
        Fixed(GameObject& g) : Component(g) { WantUpdates(kFixedUpdate | kUpdate); }
        void FixedUpdate() override { ++steps; }
        void Update() override { lastDelta = Time::deltaTime; }
    };
    auto& f = scene.CreateGameObject("f").AddComponent<Fixed>();
    for (int i = 0; i < 60; ++i) FrameLoop::RunFrame(scene, 1.0f / 60);
    EXPECT_EQ(f.steps, 50); // one second of 0.02 s steps
    Time::timeScale = 0;
    FrameLoop::RunFrame(scene, 1.0f / 60);
    EXPECT_EQ(f.steps, 50);
    // Update still runs while time stands still; it just sees a delta of zero.
    EXPECT_EQ(f.lastDelta, 0.0f);
}

// Runs the same steps on both queues, with begin adding the first link and run working through the
// queue once.
TEST_F(CoreTest, ChainsOfDestroysAndStartsYieldTheFrameAndWarnOnce) {
    const struct {
        const char* message;
        void (*begin)(Scene&);
        void (*run)(Scene&);
    } chains[] = {
        {"Scene:: destroys still queued",
         [](Scene& s) { s.Destroy(s.CreateGameObject("link").AddComponent<DestroyLink>().gameObject()); },
         [](Scene& s) { s.ProcessDestroys(); }},
        {"Scene:: starts still queued",
         [](Scene& s) { s.CreateGameObject("link").AddComponent<StartLink>(); },
         [](Scene& s) { s.RunPendingStarts(); }},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.message);
        // A new capture for each chain, kept over all its runs, so the count at the end covers the
        // whole chain and nothing else.
        LogCapture log;
        g_linksLeft = 40;
        chain.begin(scene);
        chain.run(scene);
        EXPECT_GT(g_linksLeft, 0); // gave up for this frame
        EXPECT_TRUE(log.Contains(chain.message));
        // The bound of 8 makes a chain that never finishes fail the test instead of hanging it.
        for (int frame = 0; frame < 8 && g_linksLeft >= 0; ++frame) chain.run(scene);
        EXPECT_LT(g_linksLeft, 0); // and finished on later frames
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}
