#include <gtest/gtest.h>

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

} // namespace

// Grid plants of mixed sizes are switched off and on, destroyed and planted anew, with the grid
// rebuilt in between, while a trigger sweeps over them and rays cross the field: every step the
// trigger hears exactly the plants that are in play and overlap it, and each ray stops at the
// nearest of them, as a plain scan of all of them finds.
TEST(StaticGridTest, ASweepHearsExactlyThePlantsInPlayThroughTogglesKillsAndRebuilds) {
    FrameLoop::ResetClock();
    Dispatcher::Reset();
    Physics::Reset();
    Scene scene;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-12, 12), radius(0.2f, 1.5f), wide(2.5f, 5.0f), unit(0, 1);
    std::vector<SphereCollider*> plants;
    auto plant = [&] {
        auto& go = scene.CreateGameObject("plant");
        go.SetLayer(9); // the sweeper is not on it: rays see plants only
        go.transform().SetPosition({pos(rng), 0, pos(rng)});
        auto& s = go.AddComponent<SphereCollider>();
        // Mostly crops, some wider than a cell (listed in every cell they cover, not by their centre).
        s.SetRadius(unit(rng) < 0.1f ? wide(rng) : radius(rng));
        s.SetIsTrigger(true);
        s.SetStaticGrid(true);
        plants.push_back(&s);
    };
    for (int i = 0; i < 150; ++i) plant();

    auto& sweeper = scene.CreateGameObject("sweeper");
    auto& body = sweeper.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& box = sweeper.AddComponent<BoxCollider>();
    box.SetSize({3, 2, 5});
    box.SetIsTrigger(true);
    auto& heard = sweeper.AddComponent<Heard>();

    std::uniform_int_distribution<int> op(0, 9);
    int overlapsSeen = 0, raysHit = 0;
    for (int step = 0; step < 300; ++step) {
        for (int changes = 0; changes < 3; ++changes) {
            SphereCollider*& p =
                plants[std::uniform_int_distribution<std::size_t>(0, plants.size() - 1)(rng)];
            if (!p) continue;
            const int what = op(rng);
            if (what < 4) {
                p->SetEnabled(!p->enabled());
            } else if (what < 6) {
                p->gameObject().SetActive(!p->gameObject().activeSelf());
            } else if (what == 6) {
                scene.DestroyImmediate(p->gameObject());
                p = nullptr;
                plant();
            }
        }
        const float t = static_cast<float>(step) * 0.05f;
        body.MovePosition({10 * std::sin(t), 0, 10 * std::cos(0.7f * t)});
        body.MoveRotation(math::AngleAxis(static_cast<float>(step) * 7.0f, math::Up));
        heard.now.clear();
        FrameLoop::RunFrame(scene, Time::fixedDeltaTime);

        const WorldShape swept = MakeWorldShape(box, ComputeShapePose(box));
        std::set<const Collider*> expected;
        for (const SphereCollider* p : plants)
            if (p && p->isActiveAndEnabled() &&
                ShapesOverlap(swept, MakeWorldShape(*p, ComputeShapePose(*p))))
                expected.insert(p);
        overlapsSeen += static_cast<int>(expected.size());
        ASSERT_EQ(heard.now, expected) << "step " << step;

        const Vector3 from{pos(rng), 0.3f, pos(rng)};
        const Vector3 dir = math::Normalized(Vector3{pos(rng), 0, pos(rng)} - from);
        const Collider* nearest = nullptr;
        float nearestT = 30;
        for (const SphereCollider* p : plants) {
            float t;
            Vector3 n;
            if (p && p->isActiveAndEnabled() &&
                RayShape(MakeWorldShape(*p, ComputeShapePose(*p)), from, dir, nearestT, t, n) &&
                t < nearestT) {
                nearest = p;
                nearestT = t;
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
    EXPECT_GT(overlapsSeen, 100); // the sweep did pass over plants
    EXPECT_GT(raysHit, 50);
}
