/*
 * Exercises physics queries and rigid bodies through a small scene that is stepped one frame at a
 * time. The first test fires rays and lines at shapes with known distances, then moves, scales and
 * relayers them; the second applies forces and lets a body settle. The third builds random shapes
 * twice, once for the static grid and once for Bullet, and uses the engine's own shape functions
 * to drop cases too close to call. Transform changes reach the queries through SyncTransforms,
 * RefreshPlacement or a step, so each test makes that call before it looks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/reactive/Dispatcher.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The clock, dispatcher and physics are reached through static calls, so SetUp resets them to keep
// one test's state out of the next. The scene is a member and already exists when SetUp runs.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetClock();
        Dispatcher::Reset();
        Physics::Reset();
    }
    // Each frame is given exactly one fixed timestep, so that n frames stand for n physics steps.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(scene, Time::fixedDeltaTime);
    }
    Scene scene;
};

// The position is set after parenting and is a world position: ballPart at z = 15 under a root at
// z = 15 stays at 15 rather than landing at 30.
GameObject& Spawn(Scene& s, const char* name, const Vector3& at, int layer, GameObject* parent = nullptr) {
    auto& go = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go.transform().SetPosition(at);
    go.SetLayer(layer);
    return go;
}

// Without gravity, any velocity the tests read comes from the forces they apply.
Rigidbody& FloatingBody(GameObject& go) {
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    return rb;
}

} // namespace

// Along +Z from the origin: an ignore-raycast trigger at 1.5, a grid trigger at 4, a wall at 9 and a
// body's child sphere at 14.
TEST_F(PhysicsTest, RaysAndLinesHonourMasksAndTriggers) {
    // The box keeps its default size of 1, so its near face is at 2 - 0.5 = 1.5. Layer 2 is left
    // out of the default mask, which is why only the all-layers case meets it.
    auto& ghost = Spawn(scene, "ghost", {0, 0, 2}, 2).AddComponent<BoxCollider>();
    ghost.SetIsTrigger(true);
    auto& bush = Spawn(scene, "bush", {0, 0, 5}, 9).AddComponent<SphereCollider>();
    bush.SetRadius(1);
    bush.SetIsTrigger(true);
    bush.SetStaticGrid(true);
    auto& wall = Spawn(scene, "wall", {0, 0, 10}, 8).AddComponent<BoxCollider>();
    wall.SetSize({4, 4, 2});
    auto& ballRoot = Spawn(scene, "ball", {0, 0, 15}, 0);
    auto& ballBody = FloatingBody(ballRoot);
    auto& ball = Spawn(scene, "ballPart", {0, 0, 15}, 10, &ballRoot).AddComponent<SphereCollider>();
    ball.SetRadius(1);

    const Vector3 o{0}, fwd{0, 0, 1}, back{0, 0, -1};
    using Q = QueryTriggerInteraction;
    // A null expected collider means a miss, and then distance and normal are not looked at.
    struct Case {
        const char* name;
        Vector3 origin, dir;
        float maxDistance;
        std::uint32_t mask;
        Q triggers;
        Collider* expected;
        float distance;
        Vector3 normal;
    };
    const std::uint32_t def = Physics::DefaultRaycastLayers;
    // Expected distances are the centre's distance less the half depth, as in 10 - 1 = 9 for the
    // wall. The limit is in metres whatever the direction's length: with a direction 7 long, a
    // limit of 4.5 still reaches the bush at 4. A ray starting inside the wall does not report the
    // wall, so it goes on to the ball at 14 - 10 = 4.
    const std::vector<Case> cases = {
        {"default layers hit triggers", o, fwd, Physics::Infinity, def, Q::UseGlobal, &bush, 4, back},
        {"all layers", o, fwd, Physics::Infinity, Physics::AllLayers, Q::Collide, &ghost, 1.5f, back},
        {"triggers ignored", o, fwd, Physics::Infinity, def, Q::Ignore, &wall, 9, back},
        {"one layer, a body's part", o, fwd, Physics::Infinity, Layers::Mask(10), Q::UseGlobal, &ball, 14,
         back},
        {"empty layer", o, fwd, Physics::Infinity, Layers::Mask(11), Q::UseGlobal, nullptr, 0, {}},
        {"too short", o, fwd, 3.9f, def, Q::UseGlobal, nullptr, 0, {}},
        {"unnormalised direction", o, fwd * 7.0f, 4.5f, def, Q::UseGlobal, &bush, 4, back},
        {"from inside the wall", {0, 0, 10}, fwd, Physics::Infinity, def, Q::Ignore, &ball, 4, back},
        {"from behind", {0, 0, 20}, back, Physics::Infinity, def, Q::Ignore, &ball, 4, fwd},
        {"wall side", {5, 0, 10}, {-1, 0, 0}, Physics::Infinity, def, Q::UseGlobal, &wall, 3, {1, 0, 0}},
        {"grid side, across cells",
         {5, 0, 5},
         {-1, 0, 0},
         Physics::Infinity,
         def,
         Q::UseGlobal,
         &bush,
         4,
         {1, 0, 0}},
        {"grid from above",
         {0, 10, 5},
         {0, -1, 0},
         Physics::Infinity,
         def,
         Q::UseGlobal,
         &bush,
         9,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool any = Physics::Raycast(c.origin, c.dir, c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider, c.expected) << hit.collider->gameObject().name();
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // The direction is normalised here because one case passes it 7 long, while the distance
        // is in metres.
        ExpectNear(hit.point, c.origin + math::Normalized(c.dir) * c.distance, 2e-3f, "point");
        ExpectNear(hit.normal, c.normal, 2e-3f, "normal");
    }

    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(10)));
    EXPECT_EQ(hit.rigidbody(), &ballBody);
    // With no trigger argument the query follows this global flag, so the ray now passes the bush
    // at 4 and stops at the wall at 9. The flag is turned back on because the line casts below
    // expect to meet the bush, a trigger.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, &wall);
    Physics::queriesHitTriggers = true;

    // A line's reach is its own length: 8 m takes in the bush at 4 but not the wall at 9, and 3.9
    // m falls just short of the bush.
    ASSERT_TRUE(Physics::Linecast(o, {0, 0, 8}, hit));
    EXPECT_EQ(hit.collider, &bush);
    EXPECT_NEAR(hit.distance, 4, 2e-3f);
    EXPECT_FALSE(Physics::Linecast(o, {0, 0, 3.9f}, hit));
    EXPECT_FALSE(Physics::Linecast(o, {0, 0, 8}, Layers::Mask(8), hit));

    // Bullet colliders follow their Transforms on SyncTransforms; grid ones on RefreshPlacement.
    wall.transform().SetPosition({0, 0, 7});
    bush.transform().SetPosition({0, 0, 3});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(8)));
    EXPECT_NEAR(hit.distance, 6, 2e-3f);
    // The bush's Transform is already at z = 3, yet the grid still answers 4 from the old
    // placement. After RefreshPlacement it gives 3 - 1 = 2.
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(9)));
    EXPECT_NEAR(hit.distance, 4, 2e-3f);
    bush.RefreshPlacement();
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(9)));
    EXPECT_NEAR(hit.distance, 2, 2e-3f);
    wall.transform().SetLocalScale({1, 1, 2}); // 4 m deep now
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(8)));
    // The scaled half depth is 2, so the near face is at 7 - 2 = 5.
    EXPECT_NEAR(hit.distance, 5, 2e-3f);

    // A static collider follows a move of its parent too.
    auto& post = Spawn(scene, "post", {0, 0, 0}, 12);
    auto& postBox = Spawn(scene, "postBox", {3, 0, 0}, 12, &post).AddComponent<BoxCollider>();
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, Layers::Mask(12)));
    // The default box reaches 0.5 either side of x = 3, giving 2.5. Moving the parent by 2 carries
    // the box to x = 5, so the second ray reads 4.5.
    EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
    post.transform().SetPosition({2, 0, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, Layers::Mask(12)));
    EXPECT_EQ(hit.collider, &postBox);
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);

    // A grid collider that changes layer is found on its new layer only.
    bush.gameObject().SetLayer(11);
    // There is no RefreshPlacement here: the layer change alone must reach the grid.
    EXPECT_FALSE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(9)));
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::Infinity, Layers::Mask(11)));
    EXPECT_EQ(hit.collider, &bush);
}

// The balls hang at the height of the blast, so a plain explosion pushes them only sideways, and
// harder the nearer they are. The floor's top is at y = -0.5 + 0.5 = 0, so the dropped sphere of
// radius 0.5 must come to rest with its centre at 0.5.
TEST_F(PhysicsTest, BodiesFallRestAndArePushedByExplosionsAndTorque) {
    auto& floor = Spawn(scene, "floor", {0, -0.5f, 0}, 0).AddComponent<BoxCollider>();
    floor.SetSize({40, 1, 40});
    auto& dropped = Spawn(scene, "dropped", {10, 2, 10}, 0);
    dropped.AddComponent<Rigidbody>();
    dropped.AddComponent<SphereCollider>();

    auto ball = [&](const char* name, const Vector3& at) -> Rigidbody& {
        auto& go = Spawn(scene, name, at, 0);
        go.AddComponent<SphereCollider>();
        return FloatingBody(go);
    };
    Rigidbody& nearBall = ball("near", {2, 3, 0});
    Rigidbody& farBall = ball("far", {5, 3, 0});
    Rigidbody& outside = ball("outside", {20, 3, 0});
    Rigidbody& lifted = ball("lifted", {-2, 3, 0});
    Rigidbody& spun = ball("spun", {0, 3, -5});
    Step(); // bodies and their shapes join the world
    const Vector3 blast{0, 3, 0};
    for (Rigidbody* rb : {&nearBall, &farBall, &outside}) rb->AddExplosionForce(50, blast, 10);
    // The extra argument is an upward modifier: this ball must gain height as well as move away
    // towards -x, while the near ball's vertical speed stays at zero.
    lifted.AddExplosionForce(50, blast, 10, 2.0f);
    spun.AddTorque({0, 2, 0}, ForceMode::Impulse);
    Step();

    EXPECT_GT(nearBall.velocity().x, farBall.velocity().x);
    EXPECT_GT(farBall.velocity().x, 0);
    EXPECT_NEAR(nearBall.velocity().y, 0, 1e-4f);
    // Compared exactly: at 20 m the ball is beyond the 10 m radius, so it must receive no push at
    // all, not merely a small one.
    EXPECT_EQ(outside.velocity(), Vector3(0));
    EXPECT_LT(lifted.velocity().x, 0);
    EXPECT_GT(lifted.velocity().y, 0);
    EXPECT_GT(spun.angularVelocity().y, 0);
    EXPECT_NEAR(spun.velocity().y, 0, 1e-6f);        // gravity off
    EXPECT_GT(nearBall.transform().position().x, 2); // moved objects follow their bodies

    // Time enough for the sphere to fall 1.5 m, from 2 to 0.5, and settle.
    Step(150);
    EXPECT_NEAR(dropped.transform().position().y, 0.5f, 0.05f); // resting on the floor
    EXPECT_NEAR(dropped.transform().position().x, 10, 0.05f);
}

// The grid and Bullet must see the same shapes: random pairs of boxes, spheres and capsules, each static
// shape placed twice (on the grid and in Bullet), give the same contacts and the same ray hits. Cases
// within a centimetre of touching are left out.
TEST_F(PhysicsTest, GridAndBulletAgreeOnTheSameGeometry) {
    std::mt19937 rng(1234);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto addShape = [&](GameObject& go) -> Collider& {
        int kind = static_cast<int>(rng() % 3);
        if (kind == 0) {
            auto& b = go.AddComponent<BoxCollider>();
            b.SetSize({uni(0.2f, 2), uni(0.2f, 2), uni(0.2f, 2)});
            return b;
        }
        if (kind == 1) {
            auto& s = go.AddComponent<SphereCollider>();
            s.SetRadius(uni(0.2f, 1));
            return s;
        }
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(uni(0.15f, 0.6f));
        c.SetHeight(uni(0.5f, 3));
        c.SetDirection(static_cast<int>(rng() % 3));
        return c;
    };
    auto place = [&](GameObject& go, const Vector3& at, const Vector3& euler) {
        go.transform().SetPositionAndRotation(at, math::Euler(euler));
    };
    // Works on a copy, and changes both radius and half extents so that one helper serves all
    // three kinds of shape. A negative amount shrinks, with sizes held at zero or above.
    auto grown = [](WorldShape s, float by) {
        s.radius = std::max(0.0f, s.radius + by);
        s.half = glm::max(s.half + Vector3(by), Vector3(0));
        return s;
    };
    struct Heard : Component {
        using Component::Component;
        int enters = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
    };

    int overlapping = 0, apart = 0, rays = 0, rayHits = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        Vector3 at{uni(-1.5f, 1.5f), uni(-1.5f, 1.5f), uni(-1.5f, 1.5f)};
        Vector3 euler{uni(0, 360), uni(0, 360), uni(0, 360)};
        auto& mover = Spawn(scene, "mover", {uni(-1.5f, 1.5f), uni(-1.5f, 1.5f), uni(-1.5f, 1.5f)}, 0);
        mover.transform().SetRotation(math::Euler(uni(0, 360), uni(0, 360), uni(0, 360)));
        // Kinematic, so neither gravity nor contacts shift the mover between its placing and the
        // comparison.
        mover.AddComponent<Rigidbody>().SetIsKinematic(true);
        Collider& moving = addShape(mover);
        moving.SetIsTrigger(true);

        // Separate layers let a ray's mask pick out one copy at a time; the mover on layer 0 is
        // seen by neither ray.
        auto& onGrid = Spawn(scene, "grid", at, 8);
        auto& inBullet = Spawn(scene, "bullet", at, 9);
        place(onGrid, at, euler);
        place(inBullet, at, euler);
        std::mt19937 again = rng; // the same shape twice
        Collider& g = addShape(onGrid);
        // addShape draws a varying number of values, so the generator is wound back to give the
        // second call the same kind and sizes. Afterwards it has moved on past the shape once, and
        // the next trial differs.
        rng = again;
        Collider& b = addShape(inBullet);
        g.SetIsTrigger(true);
        b.SetIsTrigger(true);
        g.SetStaticGrid(true);
        auto& heardGrid = onGrid.AddComponent<Heard>();
        auto& heardBullet = inBullet.AddComponent<Heard>();
        Step();

        WorldShape m = MakeWorldShape(moving, ComputeShapePose(moving));
        WorldShape s = MakeWorldShape(g, ComputeShapePose(g));
        // The overlap is tested with the static shape 1 cm larger and 1 cm smaller. If the answers
        // differ, as with a 5 mm gap that only the larger one closes, rounding could decide either
        // way and the contacts are not compared.
        bool clear = ShapesOverlap(m, grown(s, 0.01f)) == ShapesOverlap(m, grown(s, -0.01f));
        if (clear) {
            EXPECT_EQ(heardGrid.enters, heardBullet.enters);
            (heardGrid.enters ? overlapping : apart)++;
        }

        // A ray from 6 m out towards a point near the shape.
        Vector3 from = math::Normalized(Vector3{uni(-1, 1), uni(-1, 1), uni(-1, 1)}) * 6.0f + at;
        // The aim point is up to 1 m off the centre on each axis, so some rays miss. The start, 6
        // m out, is well outside even the largest box, whose corners are about 1.73 m from its
        // centre.
        Vector3 dir = math::Normalized(at + Vector3{uni(-1, 1), uni(-1, 1), uni(-1, 1)} - from);
        float t0, t1;
        Vector3 n0, n1;
        // The same margin for rays: only the hit or miss answers are used, and a ray grazing the
        // surface within 1 cm is skipped.
        bool r0 = RayShape(grown(s, 0.01f), from, dir, 100, t0, n0),
             r1 = RayShape(grown(s, -0.01f), from, dir, 100, t1, n1);
        if (r0 == r1) {
            ++rays;
            RaycastHit hg, hb;
            bool hitGrid =
                Physics::Raycast(from, dir, 100, Layers::Mask(8), hg, QueryTriggerInteraction::Collide);
            bool hitBullet =
                Physics::Raycast(from, dir, 100, Layers::Mask(9), hb, QueryTriggerInteraction::Collide);
            EXPECT_EQ(hitGrid, r0);
            EXPECT_EQ(hitBullet, r0);
            if (hitGrid && hitBullet) {
                ++rayHits;
                EXPECT_EQ(hg.collider, &g);
                EXPECT_NEAR(hg.distance, hb.distance, 2e-3f);
                EXPECT_GT(glm::dot(hg.normal, hb.normal), 0.99f);
                // A line that just reaches the shape meets it, and one that stops short does not.
                RaycastHit hl;
                // Lines ending 1 mm past and 1 mm before Bullet's own hit distance bracket the
                // surface, so an error in the line's length would show.
                EXPECT_TRUE(Physics::Linecast(from, from + dir * (hb.distance + 1e-3f), Layers::Mask(9), hl));
                EXPECT_FALSE(
                    Physics::Linecast(from, from + dir * (hb.distance - 1e-3f), Layers::Mask(9), hl));
            }
        }
        // All three go before the next trial, as a shape left behind would be met by later movers
        // and rays.
        scene.DestroyImmediate(mover);
        scene.DestroyImmediate(onGrid);
        scene.DestroyImmediate(inBullet);
    }
    // Enough of each outcome for the comparison to mean something.
    EXPECT_GT(overlapping, 60);
    EXPECT_GT(apart, 60);
    EXPECT_GT(rayHits, 60);
    // The clear rays less the hits are the misses, so a run in which nearly every ray struck its
    // shape fails here.
    EXPECT_GT(rays - rayHits, 30);
}
