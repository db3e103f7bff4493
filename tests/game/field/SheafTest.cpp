// Sheaves: handed out by the manager, flying, coming to rest, going back to their pools; the bots'
// range query.
#include <gtest/gtest.h>

#include <algorithm>

#include "FieldTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/HarvestResource.h"
#include "game/field/Sheaf.h"
#include "game/field/SheafManager.h"
#include "game/framework/GenericPool.h"
#include "game/framework/GenericPooler.h"

using namespace game;

namespace {

// Follows sheaves from SheafManager through flight and rest and back to their pool. SetUp puts a
// pooler, a manager and a ground into a clean scene, and Drop then does what the game does in two
// steps: take a sheaf from the manager, then give it a place and a value. Some tests run whole
// frames, others call the sheaf's update by hand to control time exactly.
class SheafTest : public ::testing::Test {
protected:
    void SetUp() override {
        wheat = fieldtest::MakeKind("wheat", 5, 2);
        pooler = &clean.scene->CreateGameObject("Pools").AddComponent<GenericPooler>();
        manager = &clean.scene->CreateGameObject("Sheaves").AddComponent<SheafManager>();
        auto& ground = clean.scene->CreateGameObject("Ground");
        ground.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
        // The ground box is 1 m thick, so lowering its centre by half a metre puts its top at y 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        UpdateSystem::Init();
    }
    Sheaf& Drop(const engine::Vector3& at, std::int64_t value = 100) {
        Sheaf* sheaf = manager->SpawnSheaf(*wheat);
        EXPECT_NE(sheaf, nullptr);
        sheaf->Initialize(at, engine::math::Identity, value);
        return *sheaf;
    }
    static bool Resting(Sheaf& s) {
        // Rest is all three at once: the collider no longer blocks, the body no longer answers to
        // forces, and gravity is off.
        return s._collider->isTrigger() && s._rigidbody->isKinematic() && !s._rigidbody->useGravity();
    }
    static bool InLoop(Sheaf& s) {
        const auto& set = UpdateSystem::Updatables();
        // The loop holds interface pointers, so the sheaf is converted to that base before
        // comparing.
        return std::find(set.begin(), set.end(), static_cast<IUpdatable*>(&s)) != set.end();
    }
    int Idle() {
        // Both lookups are used unchecked, so call this only once a sheaf has been dropped and its
        // pool exists.
        return pooler->FindPool(*TemplateRegistry::Find(wheat->SheafTemplate()))->AvailableElementsCount();
    }

    fieldtest::CleanField clean;
    std::unique_ptr<PlantData> wheat;
    GenericPooler* pooler = nullptr;
    SheafManager* manager = nullptr;
};

} // namespace

TEST_F(SheafTest, ASheafFliesFallsAndComesToRestAsAStillTrigger) {
    engine::Time::fixedDeltaTime = 0.02f;
    Sheaf& sheaf = Drop({0, 3, 0});
    EXPECT_EQ(sheaf.LifeTime(), manager->m_MaxSheafLifeTime);
    EXPECT_FALSE(Resting(sheaf));
    // The sheaf's resource carries the value given to Drop, not the 5 a single wheat plant costs.
    EXPECT_EQ(sheaf.GetComponent<HarvestResource>()->PlantCost(), 100);

    bool sawFlight = false;
    // Six seconds of frames is the upper limit; a sheaf that never settles ends the loop and fails
    // the assertion below. During the first two seconds resting counts as an error.
    for (int frame = 0; frame < 60 * 6 && !Resting(sheaf); ++frame) {
        engine::FrameLoop::RunFrame(*clean.scene, 1.0f / 60);
        sawFlight |= sheaf.Position().y < 2.5f;
        if (frame < 60 * 2) {
            EXPECT_FALSE(Resting(sheaf)) << "keeps its physics for its life time";
        }
    }
    EXPECT_TRUE(sawFlight);
    ASSERT_TRUE(Resting(sheaf));
    EXPECT_NEAR(sheaf.Position().y, 0, 0.2f) << "on the ground";
    // The update loop is inspected one frame after the sheaf has come to rest.
    engine::FrameLoop::RunFrame(*clean.scene, 1.0f / 60);
    EXPECT_FALSE(InLoop(sheaf));
}

TEST_F(SheafTest, ASheafRestsAtTheFirstStillUpdateOnceItsLifeIsOver) {
    struct Case {
        const char* name;
        float lifeTime;
        std::vector<float> speeds; // body speed before each update
        int restsAtUpdate;         // 1-based
    };
    // Each update lasts one second. A life of 3 runs out at update 3, and a still sheaf rests
    // there. With a life of 1 the first update ends it, but a first update never rests; speeds 2
    // and 0.5 then count as moving and 0.08 as still, giving update 4. A life of 0 is likewise
    // held back until update 2.
    const Case cases[] = {
        {"still on the ground", 3, {0, 0, 0, 0}, 3},
        {"still rolling when its life ends", 1, {0, 2, 0.5f, 0.08f}, 4},
        {"no life time still survives its first update", 0, {0, 0}, 2},
    };
    engine::Physics::gravity = engine::Vector3(0);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Sheaf& sheaf = Drop({0, 0.5f, 0});
        sheaf.SetLifeTime(tc.lifeTime);
        int restedAt = 0;
        for (std::size_t i = 0; i < tc.speeds.size() && !restedAt; ++i) {
            sheaf._rigidbody->SetVelocity({tc.speeds[i], 0, 0});
            // Called directly, without a frame, so no physics step alters the speed set just
            // above.
            sheaf.OnSystemUpdate(1.0f);
            if (Resting(sheaf)) restedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(restedAt, tc.restsAtUpdate);
        EXPECT_FALSE(sheaf.InUpdateLoop());
        EXPECT_EQ(sheaf.LifeTime(), 0);
    }
}

TEST_F(SheafTest, ResetHandsEverySheafBackOnceAndAReusedSheafStartsWorthNothing) {
    Sheaf& first = Drop({1, 0, 0}, 750);
    Drop({2, 0, 0}, 30);
    first.GetComponent<HarvestResource>()->Decommission(); // gathered
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(Idle(), 1);
    Sheaf& again = Drop({3, 0, 0}, 10); // the pool hands the gathered one out again
    EXPECT_EQ(&again, &first);
    // The list records hand-outs, not distinct sheaves, so the reused one appears twice. Reset
    // must cope with that, or the pool would hold the same sheaf two times over.
    EXPECT_EQ(manager->SpawnedSheaves().size(), 3u);

    manager->Reset();
    EXPECT_EQ(Idle(), 2) << "listed twice, returned once";
    EXPECT_TRUE(manager->SpawnedSheaves().empty());
    // Returning a sheaf that is already back must leave the pool as it is.
    first.Decommission();
    EXPECT_EQ(Idle(), 2);

    Sheaf* reused = manager->SpawnSheaf(*wheat);
    ASSERT_NE(reused, nullptr);
    // Initialize has not run yet, so the zero shows that the value from the sheaf's earlier use
    // was cleared.
    EXPECT_EQ(reused->DropValue(), 0);
    EXPECT_TRUE(reused->gameObject().activeSelf());
}

TEST_F(SheafTest, RangeQueryAppendsEverySheafWithinReachInOrder) {
    // 3² + 4² = 25, so this sheaf is at exactly 5: the limit is inclusive and height counts.
    Sheaf& near = Drop({3, 4, 0}); // exactly 5 away
    Drop({0, 0, 5.01f});
    Sheaf& close = Drop({-1, 0, 1});
    engine::Transform* earlier = &clean.scene->CreateGameObject("Earlier").transform();
    std::vector<engine::Transform*> buffer{earlier};
    manager->GetNearestSheaf(buffer, {0, 0, 0}, 5);
    // Results follow the order of spawning, not distance: the sheaf at 5 comes before the one at
    // about 1.41. What the caller already had in the buffer stays in front.
    EXPECT_EQ(buffer, (std::vector<engine::Transform*>{earlier, &near.transform(), &close.transform()}));
}

TEST_F(SheafTest, AKindWithoutASheafTemplateGetsNone) {
    // The kind is never registered, so its template name leads nowhere; the manager must log this,
    // return null and list nothing.
    PlantData stranger("stranger");
    stranger._sheafTemplate = "nowhere";
    engine::LogCapture log;
    EXPECT_EQ(manager->SpawnSheaf(stranger), nullptr);
    EXPECT_TRUE(log.Contains("SheafManager:: (stranger) has no sheaf template \"nowhere\""));
    EXPECT_TRUE(manager->SpawnedSheaves().empty());
}
