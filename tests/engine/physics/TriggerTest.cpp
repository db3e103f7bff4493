#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Writes "object:Event:other" for every contact its object hears.
struct ContactLog : Component {
    ContactLog(GameObject& g, Events& log) : Component(g), log(&log) {}
    Events* log;
    void OnTriggerEnter(Collider& o) override { Add("Enter", o); }
    void OnTriggerStay(Collider& o) override { Add("Stay", o); }
    void OnTriggerExit(Collider& o) override { Add("Exit", o); }
    void Add(const char* what, Collider& o) {
        log->push_back(gameObject().name() + ":" + what + ":" + o.gameObject().name());
    }
};

Events Sorted(Events e) {
    std::sort(e.begin(), e.end());
    return e;
}

// Everything heard since the last call, in a stable order.
Events Take(Events& log) {
    Events out = Sorted(log);
    log.clear();
    return out;
}

Events Step(Scene& scene, Events& log) {
    FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    return Take(log);
}

// A vehicle: a kinematic body on the root, its trigger on a child, both listening.
struct Harvester {
    GameObject* root;
    Rigidbody* body;
    BoxCollider* reel;
};

Harvester MakeHarvester(Scene& scene, Events& log, const Vector3& at) {
    auto& root = scene.CreateGameObject("harv");
    root.transform().SetPosition(at);
    auto& body = root.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    root.AddComponent<ContactLog>(log);
    auto& reelObject = scene.CreateGameObject("reel", &root.transform());
    auto& reel = reelObject.AddComponent<BoxCollider>();
    reel.SetSize({2, 1, 1});
    reel.SetIsTrigger(true);
    reelObject.AddComponent<ContactLog>(log);
    return {&root, &body, &reel};
}

// Truck: another kinematic body's trigger. Solid and DroppedSheaf are solid (in Bullet, of no body
// and of a body); LooseTrigger is a trigger on a body that is not kinematic.
enum class Target { GridPlant, BulletPlant, Truck, Solid, DroppedSheaf, LooseTrigger };

GameObject& MakeTarget(Scene& scene, Events& log, Target kind, const Vector3& at) {
    auto& go = scene.CreateGameObject("plant");
    go.transform().SetPosition(at);
    if (kind == Target::Truck) go.AddComponent<Rigidbody>().SetIsKinematic(true);
    if (kind == Target::DroppedSheaf || kind == Target::LooseTrigger)
        go.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& sphere = go.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetIsTrigger(kind != Target::Solid && kind != Target::DroppedSheaf);
    sphere.SetStaticGrid(kind == Target::GridPlant);
    go.AddComponent<ContactLog>(log);
    return go;
}

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Physics::Reset();
    }
    Events log;
};

} // namespace

// The same pass of a vehicle over every kind of collider it may meet: each side hears Enter, Stay
// while overlapping and one Exit, and the body's object hears its child's contacts. Rays find the
// vehicle's trigger, though it is on none of Bullet's lists.
TEST_F(TriggerTest, EnterStayExitAcrossFixedStepsOnEveryBackend) {
    const Events enter = Sorted({"harv:Enter:plant", "reel:Enter:plant", "plant:Enter:reel"});
    const Events stay = Sorted({"harv:Stay:plant", "reel:Stay:plant", "plant:Stay:reel"});
    const Events exit = Sorted({"harv:Exit:plant", "reel:Exit:plant", "plant:Exit:reel"});
    // The reel reaches 1 m either side of the body; the plant's radius is 0.5 m.
    const std::vector<Events> expected = {{}, {}, enter, stay, stay, exit, {}};
    struct Case {
        const char* name;
        Target target;
        // The grid keeps plants out of Bullet, and a body's triggers need none of it: only the
        // plant of no body is there.
        int bulletObjects;
    };
    for (const Case& c :
         {Case{"grid plant", Target::GridPlant, 0}, Case{"bullet plant", Target::BulletPlant, 1},
          Case{"truck", Target::Truck, 0}, Case{"solid", Target::Solid, 1},
          Case{"dropped sheaf", Target::DroppedSheaf, 1}, Case{"loose trigger", Target::LooseTrigger, 1}}) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Harvester h = MakeHarvester(scene, log, {-4, 0, 0});
        MakeTarget(scene, log, c.target, {0, 0, 0});
        for (std::size_t step = 0; step < expected.size(); ++step) {
            h.body->MovePosition({-3.0f + static_cast<float>(step), 0, 0});
            EXPECT_EQ(Step(scene, log), expected[step]) << "step " << step;
        }
        EXPECT_EQ(h.reel->attachedRigidbody(), h.body);
        EXPECT_EQ(Physics::GetStats().bulletObjects, c.bulletObjects);
        EXPECT_EQ(Physics::GetStats().pairs, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({3, 0, 5}, {0, 0, -1}, 10, Physics::AllLayers, hit));
        EXPECT_EQ(hit.collider, h.reel);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    }
}

TEST_F(TriggerTest, IgnoredLayersAndSolidPairsMakeNoContacts) {
    Scene scene;
    Harvester h = MakeHarvester(scene, log, {0, 0, 0});
    auto& plant = MakeTarget(scene, log, Target::GridPlant, {0, 0, 0});
    auto& truck = MakeTarget(scene, log, Target::Truck, {1.2f, 0, 0}); // touches the reel, not the plant
    truck.SetName("truck");
    plant.SetLayer(9);
    h.reel->gameObject().SetLayer(8);
    truck.GetComponent<SphereCollider>()->SetIsTrigger(false);
    h.reel->SetIsTrigger(false); // solid against solid: no trigger in the pair
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_EQ(Step(scene, log), Events{});
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_EQ(Step(scene, log), Sorted({"harv:Enter:plant", "reel:Enter:plant", "plant:Enter:reel"}));
}

// Ending a pair from outside the step: the other side hears Exit at once, the leaving side at the next
// step (not at all once destroyed), and a collider that comes back enters again.
TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsPairs) {
    struct Parts {
        Scene& scene;
        Harvester& h;
        GameObject& plant;
    };
    using Action = std::function<void(Parts&)>;
    struct Case {
        const char* name;
        Action act;
        Events atOnce, nextStep;
        Action restore; // then the pair enters again
    };
    const Events plantHeard = {"plant:Exit:reel"};
    const Events harvesterHeard = Sorted({"harv:Exit:plant", "reel:Exit:plant"});
    const std::vector<Case> cases = {
        {"plant collider disabled",
         [](Parts& p) { p.plant.GetComponent<SphereCollider>()->SetEnabled(false); }, harvesterHeard,
         plantHeard, [](Parts& p) { p.plant.GetComponent<SphereCollider>()->SetEnabled(true); }},
        {"plant deactivated", [](Parts& p) { p.plant.SetActive(false); }, harvesterHeard, plantHeard,
         [](Parts& p) { p.plant.SetActive(true); }},
        {"plant destroyed", [](Parts& p) { p.scene.DestroyImmediate(p.plant); }, harvesterHeard, {}, nullptr},
        {"reel disabled", [](Parts& p) { p.h.reel->SetEnabled(false); }, plantHeard, harvesterHeard,
         [](Parts& p) { p.h.reel->SetEnabled(true); }},
        {"harvester deactivated", [](Parts& p) { p.h.root->SetActive(false); }, plantHeard, harvesterHeard,
         [](Parts& p) { p.h.root->SetActive(true); }},
        {"harvester destroyed",
         [](Parts& p) { p.scene.DestroyImmediate(*p.h.root); },
         plantHeard,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Harvester h = MakeHarvester(scene, log, {0, 0, 0});
        auto& plant = MakeTarget(scene, log, Target::GridPlant, {0, 0, 0});
        Step(scene, log);
        ASSERT_EQ(Step(scene, log).size(), 3u); // staying
        Parts parts{scene, h, plant};
        c.act(parts);
        EXPECT_EQ(Take(log), c.atOnce);
        EXPECT_EQ(Step(scene, log), c.nextStep);
        EXPECT_EQ(Step(scene, log), Events{});
        if (c.restore) {
            c.restore(parts);
            EXPECT_EQ(Step(scene, log), Sorted({"harv:Enter:plant", "reel:Enter:plant", "plant:Enter:reel"}));
        }
    }
}

// Plants harvested inside a contact callback, by deactivation or at once by destruction: the harvester
// hears Enter and Exit for each; a deactivated plant hears both too, a destroyed one nothing after.
TEST_F(TriggerTest, CallbacksMayEndPairsMidDispatch) {
    struct Harvest : Component {
        Harvest(GameObject& g, bool destroy) : Component(g), destroy(destroy) {}
        bool destroy;
        void OnTriggerEnter(Collider& other) override {
            if (destroy)
                gameObject().scene().DestroyImmediate(other.gameObject());
            else
                other.gameObject().SetActive(false);
        }
    };
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Scene scene;
        Harvester h = MakeHarvester(scene, log, {0, 0, 0});
        h.root->AddComponent<Harvest>(destroy);
        for (int i = 0; i < 3; ++i)
            MakeTarget(scene, log, Target::GridPlant, {-0.5f + 0.5f * static_cast<float>(i), 0, 0});
        Events heard = Step(scene, log);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "harv:Enter:plant"), 3);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "harv:Exit:plant"), 3);
        // Which side of a pair hears first is not promised, so a destroyed plant may have heard its Enter.
        if (!destroy) {
            EXPECT_EQ(std::count(heard.begin(), heard.end(), "plant:Enter:reel"), 3);
        }
        EXPECT_EQ(Physics::GetStats().pairs, 0);
        EXPECT_EQ(Step(scene, log), destroy ? Events{} : Events(3, "plant:Exit:reel"));
    }
}

// A body added above colliders that already exist takes them on; without it they are static and meet
// no other static collider.
TEST_F(TriggerTest, BodiesAddedOrRemovedLaterReattachTheirColliders) {
    Scene scene;
    Harvester h = MakeHarvester(scene, log, {0, 0, 0});
    MakeTarget(scene, log, Target::GridPlant, {0, 0, 0});
    scene.DestroyImmediate(*h.body);
    EXPECT_EQ(Step(scene, log), Events{});
    EXPECT_EQ(h.reel->attachedRigidbody(), nullptr);

    auto& body = h.root->AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    EXPECT_EQ(Step(scene, log), Sorted({"harv:Enter:plant", "reel:Enter:plant", "plant:Enter:reel"}));
    EXPECT_EQ(h.reel->attachedRigidbody(), &body);

    body.SetIsKinematic(false); // still a body: the pair stays
    body.SetUseGravity(false);
    EXPECT_EQ(Step(scene, log), Sorted({"harv:Stay:plant", "reel:Stay:plant", "plant:Stay:reel"}));

    scene.DestroyImmediate(body); // the pair no longer qualifies; with the body gone its object hears nothing
    EXPECT_EQ(Step(scene, log), Sorted({"reel:Exit:plant", "plant:Exit:reel"}));
}

// Bullet colliders on layers that ignore each other make no pair at all; lifting the ignore, or
// moving one of them to a layer that meets the other, brings their contacts back while they
// overlap the whole time.
TEST_F(TriggerTest, IgnoredLayersComeBackWhenTheRulesOrTheLayersChange) {
    Scene scene;
    Harvester h = MakeHarvester(scene, log, {0, 0, 0});
    auto& plant = MakeTarget(scene, log, Target::BulletPlant, {0.5f, 0, 0});
    h.reel->gameObject().SetLayer(20);
    plant.SetLayer(21);
    Physics::IgnoreLayerCollision(20, 21);
    Physics::IgnoreLayerCollision(20, 22);
    const Events enter = Sorted({"harv:Enter:plant", "reel:Enter:plant", "plant:Enter:reel"});
    const Events exit = Sorted({"harv:Exit:plant", "reel:Exit:plant", "plant:Exit:reel"});
    EXPECT_EQ(Step(scene, log), Events{});
    EXPECT_EQ(Step(scene, log), Events{});
    Physics::IgnoreLayerCollision(20, 21, false);
    EXPECT_EQ(Step(scene, log), enter);
    plant.SetLayer(22); // ignored by the reel's layer
    EXPECT_EQ(Step(scene, log), exit);
    EXPECT_EQ(Step(scene, log), Events{});
    plant.SetLayer(21);
    EXPECT_EQ(Step(scene, log), enter);
    Physics::IgnoreLayerCollision(20, 22, false);
    Physics::IgnoreLayerCollision(20, 21, false);
}

namespace {
// Listens to entries only; the other callbacks must not reach it.
struct EnterOnly : Component {
    EnterOnly(GameObject& g, Events& log) : Component(g), log(&log) {}
    Events* log;
    void OnTriggerEnter(Collider& o) override {
        log->push_back(gameObject().name() + ":Enter:" + o.gameObject().name());
    }
};
// Overrides through a private member and a base other than Component.
struct StayPrivately : ContactLog {
    using ContactLog::ContactLog;

private:
    void OnTriggerStay(Collider& o) override { Add("PrivateStay", o); }
};
} // namespace

// Each component hears just the callbacks its type overrides, whichever way it overrides them.
TEST_F(TriggerTest, ComponentsHearOnlyTheCallbacksTheyOverride) {
    static_assert(Component::TriggerEventsOf<EnterOnly>() == Component::kTriggerEnter);
    static_assert(Component::TriggerEventsOf<StayPrivately>() == Component::kAllTriggerEvents);
    static_assert(Component::TriggerEventsOf<SphereCollider>() == 0);
    Scene scene;
    Harvester h = MakeHarvester(scene, log, {-4, 0, 0});
    auto& quiet = scene.CreateGameObject("quiet");
    quiet.AddComponent<SphereCollider>().SetIsTrigger(true);
    quiet.GetComponent<SphereCollider>()->SetStaticGrid(true);
    EXPECT_EQ(quiet.TriggerEventsHeard(), 0);
    auto& picky = scene.CreateGameObject("picky");
    picky.transform().SetPosition({0, 0, 3});
    picky.AddComponent<SphereCollider>().SetIsTrigger(true);
    picky.AddComponent<EnterOnly>(log);
    picky.AddComponent<StayPrivately>(log);
    EXPECT_EQ(picky.TriggerEventsHeard(), Component::kAllTriggerEvents);
    Events heard;
    for (int step = 0; step < 7; ++step) {
        h.body->MovePosition({-3.0f + static_cast<float>(step), 0, 0});
        FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    }
    // The quiet object took part (the vehicle heard it) without listening itself.
    EXPECT_TRUE(std::count(log.begin(), log.end(), "reel:Enter:quiet") == 1);
    for (int step = 0; step < 7; ++step) {
        h.body->MovePosition({0, 0, static_cast<float>(step)});
        FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    }
    const auto count = [&](const std::string& e) { return std::count(log.begin(), log.end(), e); };
    EXPECT_EQ(count("picky:Enter:reel"), 2); // both listeners
    EXPECT_GT(count("picky:PrivateStay:reel"), 0);
    EXPECT_EQ(count("picky:Stay:reel"), 0);
    EXPECT_EQ(count("picky:Exit:reel"), 1);
    for (const std::string& e : log) EXPECT_EQ(e.rfind("quiet:", 0), std::string::npos) << e;
}
