// Trigger sets: shapes with no objects of their own that meet bodies and rays as grid colliders do,
// their contacts told to the set's listener in the order the pair table keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Writes "collider's object:Event:shape", and "coming:shape,shape" for the step's announced Enters.
struct SetLog : TriggerSet::Listener {
    Events events;
    void ContactsComing(std::span<const std::uint32_t> shapes) override {
        std::string line = "coming:";
        for (std::uint32_t s : shapes) line += (line.back() == ':' ? "" : ",") + std::to_string(s);
        events.push_back(line);
    }
    void OnSetContact(TriggerSet::Contact type, Collider& other, std::uint32_t shape) override {
        static const char* names[] = {"Enter", "Stay", "Exit"};
        events.push_back(other.gameObject().name() + ":" + names[static_cast<int>(type)] + ":" +
                         std::to_string(shape));
    }
    Events Take() { return std::exchange(events, {}); }
    Events TakeSorted() {
        Events e = Take();
        std::sort(e.begin(), e.end());
        return e;
    }
};

class TriggerSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Physics::Reset();
    }
    void TearDown() override { Physics::Reset(); }
    // A kinematic body with a 2 m trigger box, centred at `x`.
    static Rigidbody& Vehicle(Scene& scene, float x) {
        auto& go = scene.CreateGameObject("reel");
        go.transform().SetPosition({x, 0, 0});
        auto& body = go.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({2, 1, 1});
        box.SetIsTrigger(true);
        return body;
    }
    void Step(Scene& scene) { FrameLoop::RunFrame(scene, Time::fixedDeltaTime); }
    SetLog log;
};

} // namespace

TEST_F(TriggerSetTest, ShapesMeetBodiesAndRaysAsGridCollidersDo) {
    Scene scene;
    TriggerSet set(3, log);
    for (float x : {0.0f, 3.0f, 6.0f}) set.AddSphere({x, 0, 0}, 0.4f);
    Rigidbody& body = Vehicle(scene, -3);
    // The box spans 1 m either side of the body: it reaches shape 0 at x = -1.4.
    struct StepCase {
        float x;
        Events heard;
    };
    const std::vector<StepCase> steps = {{-3, {}},
                                         {-1, {"coming:0", "reel:Enter:0"}},
                                         {0.5f, {"reel:Stay:0"}},
                                         // Announced before anything of the step is told, exits included.
                                         {2, {"coming:1", "reel:Exit:0", "reel:Enter:1"}}};
    for (const StepCase& s : steps) {
        body.MovePosition({s.x, 0, 0});
        Step(scene);
        EXPECT_EQ(log.Take(), s.heard) << "at " << s.x;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({6, 5, 0}, math::Down, hit, 10, Layers::Mask(3)));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.triggerSet, &set);
    EXPECT_EQ(hit.shape, 2u);
    EXPECT_NEAR(hit.distance, 4.6f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({6, 5, 0}, math::Down, hit, 10, Layers::Mask(4)));

    // Out of play: the body hears it go at once, and rays pass through; back in play it is met anew.
    set.SetInPlay(1, false);
    EXPECT_EQ(log.Take(), Events{"reel:Exit:1"});
    Step(scene);
    EXPECT_EQ(log.Take(), Events{});
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, math::Down, hit, 10, Layers::Mask(3)));
    set.SetInPlay(1, true);
    Step(scene);
    EXPECT_EQ(log.Take(), (Events{"coming:1", "reel:Enter:1"}));
    EXPECT_EQ(Physics::GetStats().pairs, 1);
}

TEST_F(TriggerSetTest, ACollidersOwnExitWaitsForTheNextStepAndASetGoneTakesItsPairs) {
    Scene scene;
    auto set = std::make_unique<TriggerSet>(3, log);
    set->AddSphere({0, 0, 0}, 0.4f);
    set->AddSphere({0.5f, 0, 0}, 0.4f);
    Rigidbody& body = Vehicle(scene, 0);
    Step(scene);
    EXPECT_EQ(log.Take(), (Events{"coming:0,1", "reel:Enter:0", "reel:Enter:1"}));

    auto* box = body.gameObject().GetComponent<BoxCollider>();
    box->SetEnabled(false);
    EXPECT_EQ(log.Take(), Events{});
    Step(scene);
    EXPECT_EQ(log.TakeSorted(), (Events{"reel:Exit:0", "reel:Exit:1"}));

    box->SetEnabled(true);
    Step(scene);
    EXPECT_EQ(log.Take().size(), 3u);
    box->SetEnabled(false); // its exits are due at the next step, but the set goes first
    set.reset();
    Step(scene);
    EXPECT_EQ(log.Take(), Events{});
    EXPECT_EQ(Physics::GetStats().pairs, 0);
    EXPECT_EQ(Physics::GetStats().gridColliders, 0);
}
