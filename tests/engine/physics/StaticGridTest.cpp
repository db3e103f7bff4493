#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {

// The colliders a sweeping trigger hears in one step.
struct Heard : Component {
    using Component::Component;
    std::set<const Collider*> now;
    void OnTriggerEnter(Collider& o) override { now.insert(&o); }
    void OnTriggerStay(Collider& o) override { now.insert(&o); }
};

// A kinematic box sweeping to and fro over the field, hearing what it meets.
struct Sweeper {
    explicit Sweeper(Scene& scene, bool trigger)
        : go(scene.CreateGameObject("sweeper")), body(go.AddComponent<Rigidbody>()),
          box(go.AddComponent<BoxCollider>()), heard(go.AddComponent<Heard>()) {
        body.SetIsKinematic(true);
        box.SetSize({3, 2, 5});
        box.SetIsTrigger(trigger);
    }
    GameObject& go;
    Rigidbody& body;
    BoxCollider& box;
    Heard& heard;
};

// 300 steps over `colliders` (on layer 9): each step `wander` may move them, three drawn at random
// are switched off or on, deactivated or reactivated, or destroyed and made anew by `make`; then
// the sweeper hears exactly those in play that overlap it, and a ray across the field stops at the
// nearest of them, as a plain scan of them all finds. Counts the overlaps seen and the rays that hit.
template <class C>
void SweepAgainstScan(Scene& scene, std::mt19937& rng, std::vector<C*>& colliders, Sweeper& sweeper,
                      const std::function<void()>& make, const std::function<void()>& wander,
                      int& overlapsSeen, int& raysHit) {
    std::uniform_real_distribution<float> pos(-12, 12);
    std::uniform_int_distribution<int> op(0, 9);
    for (int step = 0; step < 300; ++step) {
        wander();
        for (int changes = 0; changes < 3; ++changes) {
            C*& c = colliders[std::uniform_int_distribution<std::size_t>(0, colliders.size() - 1)(rng)];
            if (!c) continue;
            const int what = op(rng);
            if (what < 4) {
                c->SetEnabled(!c->enabled());
            } else if (what < 6) {
                c->gameObject().SetActive(!c->gameObject().activeSelf());
            } else if (what == 6) {
                scene.DestroyImmediate(c->gameObject());
                c = nullptr;
                make();
            }
        }
        const float t = static_cast<float>(step) * 0.05f;
        sweeper.body.MovePosition({10 * std::sin(t), 0, 10 * std::cos(0.7f * t)});
        sweeper.body.MoveRotation(math::AngleAxis(static_cast<float>(step) * 7.0f, math::Up));
        sweeper.heard.now.clear();
        FrameLoop::RunFrame(scene, Time::fixedDeltaTime);

        const WorldShape swept = MakeWorldShape(sweeper.box, ComputeShapePose(sweeper.box));
        std::set<const Collider*> expected;
        for (const C* c : colliders)
            if (c && c->isActiveAndEnabled() &&
                ShapesOverlap(swept, MakeWorldShape(*c, ComputeShapePose(*c))))
                expected.insert(c);
        overlapsSeen += static_cast<int>(expected.size());
        ASSERT_EQ(sweeper.heard.now, expected) << "step " << step;

        const Vector3 from{pos(rng), 0.3f, pos(rng)};
        const Vector3 dir = math::Normalized(Vector3{pos(rng), 0, pos(rng)} - from);
        const Collider* nearest = nullptr;
        float nearestT = 30;
        for (const C* c : colliders) {
            float rt;
            Vector3 n;
            if (c && c->isActiveAndEnabled() &&
                RayShape(MakeWorldShape(*c, ComputeShapePose(*c)), from, dir, nearestT, rt, n) &&
                rt < nearestT) {
                nearest = c;
                nearestT = rt;
            }
        }
        RaycastHit hit;
        const bool hitAny =
            Physics::Raycast(from, dir, 30, Layers::Mask(9), hit, QueryTriggerInteraction::Collide);
        ASSERT_EQ(hitAny ? hit.collider : nullptr, nearest) << "ray at step " << step;
        if (nearest) {
            EXPECT_NEAR(hit.distance, nearestT, 1e-4f);
            ++raysHit;
        }
    }
}

} // namespace

// Grid plants are switched off and on, destroyed and planted anew, with the grid rebuilt in
// between, and one a step regrows to a new size in place, while a trigger sweeps over them and rays
// cross the field. Plants of mixed sizes are listed in every cell they cover; a dense field of
// small ones is also listed once per plant, for the sweep's queries.
TEST(StaticGridTest, ASweepHearsExactlyThePlantsInPlayThroughTogglesKillsAndRebuilds) {
    struct Field {
        const char* name;
        int plants;
        float minRadius, maxRadius, wideShare;
        float regrowMax; // a plant regrown in place may outgrow every other
        bool listedOnce;
    };
    for (const Field& f : {Field{"mixed sizes", 150, 0.2f, 1.5f, 0.1f, 1.5f, false},
                           Field{"dense crops", 900, 0.5f, 0.8f, 0.0f, 1.4f, true}}) {
        SCOPED_TRACE(f.name);
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Physics::Reset();
        Scene scene;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(-12, 12), radius(f.minRadius, f.maxRadius),
            wide(2.5f, 5.0f), unit(0, 1), regrown(f.minRadius, f.regrowMax);
        std::vector<SphereCollider*> plants;
        auto plant = [&] {
            auto& go = scene.CreateGameObject("plant");
            go.SetLayer(9); // the sweeper is not on it: rays see plants only
            go.transform().SetPosition({pos(rng), 0, pos(rng)});
            auto& s = go.AddComponent<SphereCollider>();
            // Some wider than a cell (listed in every cell they cover, not by their centre).
            s.SetRadius(unit(rng) < f.wideShare ? wide(rng) : radius(rng));
            s.SetIsTrigger(true);
            s.SetStaticGrid(true);
            plants.push_back(&s);
        };
        for (int i = 0; i < f.plants; ++i) plant();
        Sweeper sweeper(scene, true);
        int overlapsSeen = 0, raysHit = 0;
        auto regrow = [&] {
            if (SphereCollider* s =
                    plants[std::uniform_int_distribution<std::size_t>(0, plants.size() - 1)(rng)])
                s->SetRadius(regrown(rng));
        };
        SweepAgainstScan(scene, rng, plants, sweeper, plant, regrow, overlapsSeen, raysHit);
        EXPECT_GT(overlapsSeen, 100); // the sweep did pass over plants
        EXPECT_GT(raysHit, 50);
        EXPECT_EQ(Physics::GetStats().gridListsOnce, f.listedOnce);
    }
}

// In a dense field, listed once per plant, a plant that grows in place past every other is still
// met at its far edge. The lattice puts cell borders near 1 and 3: the plant at (1, 1) keeps its
// cells as it grows from 0.5 to 1.4, and a thin box at x = 2.25 reaches back less than its width
// would unless the grid learns it.
TEST(StaticGridTest, APlantGrownInPlaceIsMetAtItsFarEdge) {
    FrameLoop::ResetClock();
    Dispatcher::Reset();
    Physics::Reset();
    Scene scene;
    auto plantAt = [&](float x, float z) -> SphereCollider& {
        auto& go = scene.CreateGameObject("plant");
        go.SetLayer(9);
        go.transform().SetPosition({x, 0, z});
        auto& s = go.AddComponent<SphereCollider>();
        s.SetRadius(0.5f);
        s.SetIsTrigger(true);
        s.SetStaticGrid(true);
        return s;
    };
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) plantAt(-14.5f + static_cast<float>(i), -14.5f + static_cast<float>(j));
    SphereCollider& grower = plantAt(1, 1);
    FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    ASSERT_TRUE(Physics::GetStats().gridListsOnce);
    grower.SetRadius(1.4f);

    Sweeper probe(scene, true);
    probe.box.SetSize({0.1f, 1, 0.2f});
    probe.go.transform().SetPosition({2.25f, 0, 1});
    FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    EXPECT_TRUE(probe.heard.now.count(&grower));
}

// Colliders on the moving grid wander every step on top of the same toggles, and none of them is
// in Bullet. One that comes under a body goes to Bullet with it and is still heard.
TEST(StaticGridTest, MovingGridCollidersAreFoundWhereverTheyMoveAndNeverEnterBullet) {
    FrameLoop::ResetClock();
    Dispatcher::Reset();
    Physics::Reset();
    Scene scene;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-12, 12), step(-0.6f, 0.6f), unit(0, 1);
    std::vector<BoxCollider*> movers;
    auto make = [&] {
        auto& go = scene.CreateGameObject("mover");
        go.SetLayer(9);
        go.transform().SetPosition({pos(rng), 0, pos(rng)});
        go.transform().SetRotation(math::AngleAxis(pos(rng) * 15, math::Up));
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({1 + 2 * unit(rng), 1, 2 + 2 * unit(rng)});
        box.SetIsTrigger(true);
        box.SetMovingGrid(true);
        movers.push_back(&box);
    };
    for (int i = 0; i < 80; ++i) make();
    const int bulletBefore = Physics::GetStats().bulletObjects;
    Sweeper sweeper(scene, false);
    auto wander = [&] {
        for (BoxCollider* m : movers)
            if (m) m->transform().SetPosition(m->transform().position() + Vector3(step(rng), 0, step(rng)));
    };
    int overlapsSeen = 0, raysHit = 0;
    SweepAgainstScan(scene, rng, movers, sweeper, make, wander, overlapsSeen, raysHit);
    EXPECT_GT(overlapsSeen, 100);
    EXPECT_GT(raysHit, 50);
    const int inPlay = static_cast<int>(std::count_if(
        movers.begin(), movers.end(), [](const BoxCollider* m) { return m && m->isActiveAndEnabled(); }));
    // The sweeper's own collider and body are Bullet's; the movers are not.
    EXPECT_LE(Physics::GetStats().bulletObjects, bulletBefore + 2);
    EXPECT_EQ(Physics::GetStats().movingGridColliders, inPlay);

    // Under a body the flag gives way: the collider moves with the body, in Bullet.
    BoxCollider* carried = nullptr;
    for (BoxCollider* m : movers)
        if (m && m->isActiveAndEnabled()) carried = m;
    ASSERT_NE(carried, nullptr);
    carried->transform().SetParent(&sweeper.go.transform(), false);
    carried->transform().SetLocalPosition({0, 0, 0});
    auto& other = scene.CreateGameObject("other");
    other.AddComponent<Rigidbody>().SetIsKinematic(true);
    other.AddComponent<BoxCollider>();
    auto& otherHeard = other.AddComponent<Heard>();
    other.transform().SetPosition(sweeper.go.transform().position());
    Physics::SyncTransforms();
    FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    EXPECT_EQ(Physics::GetStats().movingGridColliders, inPlay - 1);
    EXPECT_EQ(otherHeard.now.count(carried), 1u) << "the carried one still pairs, through Bullet";
}
