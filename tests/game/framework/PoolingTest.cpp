// Taking, placing, giving back, prewarming, bulk operations and the auto pooler's sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PoolingFixture.h"
#include "engine/core/Core.h"
#include "engine/reactive/Dispatcher.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolElement.h"
#include "game/framework/PoolingExt.h"

using namespace engine;
using namespace game;

namespace {

// A pooled element that records what the pooler did to it.
struct Crate : PoolElement {
    using PoolElement::PoolElement;

    // What IsAvailable() reports: the element is done and the sweep may take it back. It does not
    // mean that it lies idle in the pool.
    bool available = false;
    bool throwOnDecommission = false;
    bool throwOnAvailable = false;
    int commissions = 0;
    int decommissions = 0;
    // The placement that Commission saw.
    Transform* parentSeen = nullptr;
    Vector3 positionSeen{0};
    Quaternion rotationSeen{1, 0, 0, 0};

    bool IsAvailable() const override {
        if (throwOnAvailable) throw std::runtime_error("availability lost");
        return available;
    }
    // Records the placement before calling the base method, so the test sees what the pooler had
    // set by the time of the call.
    void Commission() override {
        ++commissions;
        parentSeen = transform().parent();
        positionSeen = transform().position();
        rotationSeen = transform().rotation();
        PoolElement::Commission();
    }
    // Counts before it can throw, so a failed attempt is included. The throw comes before the base
    // call, which leaves the element commissioned.
    void Decommission() override {
        ++decommissions;
        if (throwOnDecommission) throw std::runtime_error("boom");
        PoolElement::Decommission();
    }
};

// Another element type, to tell pools apart.
struct Barrel : PoolElement {
    using PoolElement::PoolElement;
};

bool Near(const Vector3& a, const Vector3& b) {
    return glm::length(a - b) < 1e-4f;
}
// A quaternion and its negative describe the same rotation and have a dot product of -1, so the
// absolute value accepts both.
bool Near(const Quaternion& a, const Quaternion& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

struct PoolingTemplates {
    Prefab crate{"Crate", [](GameObject& root) { root.AddComponent<Crate>(); }};
    Prefab barrel{"Barrel", [](GameObject& root) { root.AddComponent<Barrel>(); }};
};

class PoolingTest : public pooltest::PoolingFixture<PoolingTemplates> {
protected:
    // For pools that must already exist, since the result is dereferenced. EXPECT is used because
    // ASSERT returns void and cannot stand in a function with a return value.
    GenericPool& PoolOf(GenericPooler& pooler, const Prefab& prefab) {
        GenericPool* pool = pooler.FindPool(prefab);
        EXPECT_NE(pool, nullptr);
        return *pool;
    }
};

} // namespace

TEST_F(PoolingTest, EachPoolerRegistersInItsOwnSlot) {
    // No frame has run yet, so registration must happen when the components are added and not at
    // Start.
    EXPECT_EQ(PoolingExt::GenericPooler(), &generic);
    EXPECT_EQ(PoolingExt::AutoPooler(), &autoPooler);
}

TEST_F(PoolingTest, TakingFromAnEmptyPoolCreatesFilesAndCommissionsACopy) {
    Crate* c = PoolingExt::Pool<Crate>(crate);
    ASSERT_NE(c, nullptr);
    GenericPool& pool = PoolOf(generic, crate);

    // Each pool has a transform of its own below the pooler's, and copies taken without a parent
    // stay under it.
    EXPECT_EQ(pool.Parent->parent(), &generic.transform());
    EXPECT_EQ(c->transform().parent(), pool.Parent.Get());
    // The element carries its pool's hash code, which ties it to the pool it was filed in.
    EXPECT_EQ(c->PoolRef(), pool.GetHashCode());
    EXPECT_TRUE(pool.InUseElements.Contains(c));
    EXPECT_FALSE(pool.HasAvailableElements());
    EXPECT_TRUE(c->IsCommissioned());
    EXPECT_FALSE(c->UsesAutoPool());
    EXPECT_EQ(c->commissions, 1);
    EXPECT_TRUE(c->gameObject().activeInHierarchy());
}

TEST_F(PoolingTest, AnElementGivenBackIsHandedOutAgainWithoutANewCopy) {
    Crate* first = PoolingExt::Pool<Crate>(crate);
    ASSERT_NE(first, nullptr);
    GenericPool& pool = PoolOf(generic, crate);
    Transform& holder = scene.CreateGameObject("holder").transform();
    // Moves the element away from the pool first, so that its return to the pool's parent can be
    // seen.
    first->transform().SetParent(&holder);

    first->Decommission();
    EXPECT_FALSE(first->IsCommissioned());
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), pool.Parent.Get());
    EXPECT_TRUE(pool.AvailableElements.Contains(first));
    EXPECT_FALSE(pool.HasInUseElements());

    Crate* second = PoolingExt::Pool<Crate>(crate);
    EXPECT_EQ(second, first);
    // One child under the pool's parent shows that the second take made no copy; the same element
    // was commissioned twice.
    EXPECT_EQ(pool.Parent->childCount(), 1);
    EXPECT_EQ(generic.GetTotalObjectCount(crate), 1);
    EXPECT_EQ(second->commissions, 2);
    EXPECT_TRUE(second->gameObject().activeInHierarchy());
    EXPECT_TRUE(pool.InUseElements.Contains(second));
}

TEST_F(PoolingTest, EachTemplateHasItsOwnPool) {
    Crate* c = PoolingExt::Pool<Crate>(crate);
    Barrel* b = PoolingExt::Pool<Barrel>(barrel);
    ASSERT_TRUE(c && b);
    EXPECT_NE(c->PoolRef(), b->PoolRef());
    EXPECT_NE(generic.FindPool(crate), generic.FindPool(barrel));
    // Only the barrel is given back, so a mix-up between the pools would show in the crate's idle
    // count.
    b->Decommission();
    EXPECT_EQ(PoolOf(generic, crate).AvailableElementsCount(), 0);
    EXPECT_EQ(PoolOf(generic, barrel).AvailableElementsCount(), 1);
}

TEST_F(PoolingTest, EveryPlacementVariantParentsFirstThenPlacesThenCommissions) {
    // The holder is moved and turned, so placing before parenting would show in the world values.
    Transform& holder = scene.CreateGameObject("holder").transform();
    holder.SetPositionAndRotation({10, 0, 5}, math::Euler(0, 90, 0));
    const Vector3 pos{3, 1, -2};
    const Quaternion rot = math::Euler(0, 45, 0);
    // A previously used element keeps its old placement unless the call sets it.
    const Vector3 oldPos{-7, 0, 7};
    const Quaternion oldRot = math::Euler(0, 200, 0);

    struct Case {
        const char* name;
        // Calls one overload. The holder is passed in, but only the variants that take a parent
        // use it.
        std::function<Crate*(Transform& holder)> take;
        bool parented;
        bool placesPosition;
        bool placesRotation;
    };
    const std::vector<Case> cases = {
        {"template", [&](Transform&) { return generic.InstantiateFromPool<Crate>(crate); }, false, false,
         false},
        {"rotation", [&](Transform&) { return generic.InstantiateFromPool<Crate>(crate, rot); }, false, false,
         true},
        {"position", [&](Transform&) { return generic.InstantiateFromPool<Crate>(crate, pos); }, false, true,
         false},
        {"parent", [&](Transform& h) { return generic.InstantiateFromPool<Crate>(crate, &h, false); }, true,
         false, false},
        {"position rotation", [&](Transform&) { return generic.InstantiateFromPool<Crate>(crate, pos, rot); },
         false, true, true},
        {"rotation parent",
         [&](Transform& h) { return generic.InstantiateFromPool<Crate>(crate, rot, &h, false); }, true, false,
         true},
        {"position parent",
         [&](Transform& h) { return generic.InstantiateFromPool<Crate>(crate, pos, &h, false); }, true, true,
         false},
        {"position rotation parent",
         [&](Transform& h) { return generic.InstantiateFromPool<Crate>(crate, pos, rot, &h, false); }, true,
         true, true},
    };

    // This one element serves all eight cases. It is given back before each take, so the pool
    // hands out the same one and its old pose is known.
    Crate* element = generic.InstantiateFromPool<Crate>(crate);
    ASSERT_NE(element, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the old pose in world space before giving the element back, so a case does not
        // depend on the parent that the previous one left.
        element->transform().SetPositionAndRotation(oldPos, oldRot);
        element->Decommission();
        Crate* taken = c.take(holder);
        ASSERT_EQ(taken, element);
        Transform* expectedParent = c.parented ? &holder : PoolOf(generic, crate).Parent.Get();
        // Without worldPositionStays the old local values ride along with the new parent; a given
        // position or rotation is applied after parenting, so it is the world value.
        Vector3 unplacedPos = c.parented ? holder.TransformPoint(oldPos) : oldPos;
        // The old local rotation is applied on top of the holder's. Both turn about the same axis,
        // so the angles add: 90 and 200 give 290 degrees.
        Quaternion unplacedRot = c.parented ? holder.rotation() * oldRot : oldRot;
        // Compares what Commission() saw, not just the final state, which proves that parenting
        // and placing were finished before the call.
        EXPECT_EQ(taken->parentSeen, expectedParent);
        EXPECT_TRUE(Near(taken->positionSeen, c.placesPosition ? pos : unplacedPos));
        EXPECT_TRUE(Near(taken->rotationSeen, c.placesRotation ? rot : unplacedRot));
        EXPECT_EQ(taken->transform().parent(), expectedParent);
    }
}

TEST_F(PoolingTest, ParentingWithWorldPositionStaysKeepsTheWorldPlacement) {
    Transform& holder = scene.CreateGameObject("holder").transform();
    holder.SetPosition({10, 0, 0});
    Crate* c = PoolingExt::Pool<Crate>(crate);
    // The pool's parent is at the origin, so these values are both the local and the world
    // position of the idle element.
    c->transform().SetPosition({1, 2, 3});
    c->Decommission();

    // With true the world position is kept: under a holder at x = 10 the element stays at x = 1,
    // which is -9 locally.
    Crate* kept = PoolingExt::Pool<Crate>(crate, &holder, true);
    EXPECT_TRUE(Near(kept->positionSeen, {1, 2, 3}));
    kept->Decommission();
    // With false the local values are kept, so x = 1 under the holder becomes 10 + 1 = 11 in the
    // world.
    Crate* local = PoolingExt::Pool<Crate>(crate, &holder, false);
    EXPECT_TRUE(Near(local->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(local->positionSeen, {11, 2, 3}));
}

TEST_F(PoolingTest, SustainPoolTrimsOrTopsUpTheIdleCount) {
    struct Case {
        int available; // -1: no pool yet
        int count;
        int created;
        int destroyed;
    };
    // Eight idle with a goal of 5 destroys 3, two with a goal of 5 creates 3, a missing pool
    // creates all 4, and a goal of 0 empties the pool.
    const Case cases[] = {{8, 5, 0, 3}, {5, 5, 0, 0}, {2, 5, 3, 0}, {-1, 4, 4, 0}, {3, 0, 0, 3}};
    const Vector3 at{50, 60, 70};
    for (const Case& c : cases) {
        SCOPED_TRACE("available " + std::to_string(c.available) + ", count " + std::to_string(c.count));
        // A new prefab for each case means a new pool, so idle copies of an earlier case do not
        // count here.
        Prefab prefab("Crate", [](GameObject& root) { root.AddComponent<Crate>(); });
        if (c.available >= 0) generic.InitializeObjects(prefab, c.available, {0, 0, 0}, false);
        // After trimming, some of these may point to destroyed copies. They are compared as
        // addresses from then on and must not be dereferenced.
        std::vector<Crate*> before;
        if (GenericPool* pool = generic.FindPool(prefab))
            for (auto* e : pool->AvailableElements) before.push_back(dynamic_cast<Crate*>(e));
        const int oldRoots = static_cast<int>(scene.roots().size());

        generic.SustainPool(prefab, c.count, at, false);

        GenericPool& pool = PoolOf(generic, prefab);
        // Trimmed copies have to leave the idle set at once, so this is checked before the pending
        // destroys are processed.
        EXPECT_EQ(pool.AvailableElementsCount(), c.count);
        EXPECT_FALSE(pool.HasInUseElements());
        // The scene still has to carry out the destroys; until then the trimmed copies could count
        // as children of the pool's parent.
        scene.ProcessDestroys();
        EXPECT_EQ(pool.Parent->childCount(), c.count);
        EXPECT_EQ(static_cast<int>(scene.roots().size()), oldRoots); // copies went under the pool
        int created = 0, kept = 0;
        for (auto* e : pool.AvailableElements) {
            auto* crateElement = dynamic_cast<Crate*>(e);
            bool old = std::find(before.begin(), before.end(), crateElement) != before.end();
            kept += old;
            // Kept copies were placed at the origin earlier, so the placement checks below apply
            // to new ones alone.
            if (old) continue;
            ++created;
            EXPECT_TRUE(Near(e->transform().position(), at));
            EXPECT_FALSE(e->gameObject().activeSelf());
            EXPECT_FALSE(e->IsCommissioned());
            EXPECT_FALSE(e->UsesAutoPool());
            EXPECT_EQ(e->PoolRef(), pool.GetHashCode());
            // Prewarming files a copy as idle without commissioning it; the first Commission()
            // comes when it is taken.
            EXPECT_EQ(crateElement->commissions, 0);
        }
        EXPECT_EQ(created, c.created);
        // Copies that were there before but are not among the kept ones were destroyed: for 8 and
        // 5 that is 8 - 5 = 3.
        EXPECT_EQ(static_cast<int>(before.size()) - kept, c.destroyed);
    }
}

TEST_F(PoolingTest, SustainAutoPoolFilesItsCopiesWithTheAutoPooler) {
    PoolingExt::SustainAutoPool(crate, 3, {1, 1, 1});
    EXPECT_EQ(generic.FindPool(crate), nullptr);
    GenericPool& pool = PoolOf(autoPooler, crate);
    EXPECT_EQ(pool.AvailableElementsCount(), 3);
    for (auto* e : pool.AvailableElements) EXPECT_TRUE(e->UsesAutoPool());
    Crate* c = PoolingExt::AutoPool<Crate>(crate);
    EXPECT_TRUE(pool.InUseElements.Contains(c));
    // The take used one of the three prewarmed copies, leaving 2, instead of making a fourth.
    EXPECT_EQ(pool.AvailableElementsCount(), 2);
}

TEST_F(PoolingTest, AnElementOfTheAutoPoolerGoesBackToTheAutoPooler) {
    Crate* c = PoolingExt::AutoPool<Crate>(crate, Vector3{1, 0, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->UsesAutoPool());
    EXPECT_EQ(generic.FindPool(crate), nullptr);
    c->Decommission();
    EXPECT_TRUE(PoolOf(autoPooler, crate).AvailableElements.Contains(c));
    // Giving the element back must not create a pool in the generic pooler as a side effect.
    EXPECT_EQ(generic.FindPool(crate), nullptr);

    // The destruction hook takes it out of the auto pooler's pool too.
    scene.DestroyImmediate(c->gameObject());
    EXPECT_EQ(autoPooler.GetTotalObjectCount(crate), 0);
}

TEST_F(PoolingTest, ADestroyedElementLeavesItsPool) {
    Crate* inUse = PoolingExt::Pool<Crate>(crate);
    // The first copy is still in use, so this take has to make a second one; after the next line
    // there is one of each state.
    Crate* idle = PoolingExt::Pool<Crate>(crate);
    idle->Decommission();
    EXPECT_EQ(generic.GetTotalObjectCount(crate), 2);
    scene.Destroy(inUse->gameObject());
    scene.Destroy(idle->gameObject());
    // Destroy() queues the objects and this call carries it out, which runs the hook that removes
    // them from the pool.
    scene.ProcessDestroys();
    EXPECT_EQ(generic.GetTotalObjectCount(crate), 0);
    // A prefab that was never pooled counts as 0 and needs no pool.
    EXPECT_EQ(generic.GetTotalObjectCount(barrel), 0);
}

TEST_F(PoolingTest, DestroyUnusedDestroysOnlyIdleElementsOfBothPoolers) {
    Crate* kept = PoolingExt::Pool<Crate>(crate);
    // `kept` is in use, so this makes a second copy and gives it straight back, which leaves one
    // idle crate to destroy.
    PoolingExt::Pool<Crate>(crate)->Decommission();
    PoolingExt::SustainAutoPool(barrel, 2, {0, 0, 0});
    Crate* autoKept = PoolingExt::AutoPool<Crate>(crate);

    PoolingExt::DestroyUnused();
    // Nothing hands out a copy that is waiting for the end of the frame to die.
    EXPECT_EQ(generic.GetTotalObjectCount(crate), 1);
    EXPECT_EQ(autoPooler.GetTotalObjectCount(barrel), 0);
    Frames(1);
    // One frame later the destroyed copy is really gone and just `kept` remains under the pool's
    // parent.
    EXPECT_EQ(PoolOf(generic, crate).Parent->childCount(), 1);
    EXPECT_EQ(PoolOf(autoPooler, barrel).Parent->childCount(), 0);
    EXPECT_TRUE(PoolOf(generic, crate).InUseElements.Contains(kept));
    EXPECT_TRUE(PoolOf(autoPooler, crate).InUseElements.Contains(autoKept));

    // The pool has nothing idle left, so this must be a new copy, bringing the total from 1 to 2.
    Crate* fresh = PoolingExt::Pool<Crate>(crate);
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(generic.GetTotalObjectCount(crate), 2);
}

TEST_F(PoolingTest, ForceDecommissionAllGivesBackEveryElementInUse) {
    std::vector<Crate*> taken = {PoolingExt::Pool<Crate>(crate), PoolingExt::Pool<Crate>(crate),
                                 PoolingExt::AutoPool<Crate>(crate)};
    Barrel* b = PoolingExt::Pool<Barrel>(barrel);
    PoolingExt::ForceDecommissionAll();
    for (Crate* c : taken) {
        // Giving an element back takes it out of the in-use set during the walk. A count of
        // exactly 1 shows that none was skipped or handled twice.
        EXPECT_EQ(c->decommissions, 1);
        EXPECT_FALSE(c->IsCommissioned());
        EXPECT_FALSE(c->gameObject().activeSelf());
    }
    EXPECT_EQ(PoolOf(generic, crate).AvailableElementsCount(), 2);
    EXPECT_EQ(PoolOf(autoPooler, crate).AvailableElementsCount(), 1);
    EXPECT_TRUE(PoolOf(generic, barrel).AvailableElements.Contains(b));
    EXPECT_FALSE(PoolOf(generic, crate).HasInUseElements());
}

TEST_F(PoolingTest, ACopyWithoutTheRequestedTypeAtItsRootIsNeverHandedOutAsIt) {
    LogCapture log;
    Prefab nested("Nested", [](GameObject& root) {
        root.scene().CreateGameObject("inner", &root.transform()).AddComponent<Crate>();
    });
    Prefab plain("Plain", [](GameObject&) {});

    // The interface sits on a child: the child is filed, but the root has no Crate to return.
    EXPECT_EQ(PoolingExt::Pool<Crate>(nested), nullptr);
    GenericPool& nestedPool = PoolOf(generic, nested);
    // The child was filed as in use before the missing root type was noticed. ASSERT guards the
    // First() call on the next line.
    ASSERT_EQ(nestedPool.InUseElements.Size(), 1u);
    IGenericPoolElement* inner = nestedPool.InUseElements.First();
    EXPECT_EQ(inner->gameObject().name(), "inner");
    EXPECT_EQ(inner->PoolRef(), nestedPool.GetHashCode());
    // Although it is filed as in use, the child was not handed to a caller and so was not
    // commissioned.
    EXPECT_FALSE(inner->IsCommissioned());

    // No interface at all: the copy exists under the pool but is never filed.
    EXPECT_EQ(PoolingExt::Pool<Crate>(plain), nullptr);
    GenericPool& plainPool = PoolOf(generic, plain);
    EXPECT_EQ(plainPool.GetTotalObjectCount(), 0);
    EXPECT_EQ(plainPool.Parent->childCount(), 1);
    // The name in brackets is that of the object holding the pooler, which the fixture calls
    // Pools.
    EXPECT_TRUE(log.Contains("GenericPooler:: (Pools) No pool element on a copy of Plain"));
    EXPECT_GE(log.Count(LogLevel::Error), 2);
}

TEST_F(PoolingTest, RemovingAfterThePoolerIsGoneDoesNothing) {
    Crate* c = PoolingExt::Pool<Crate>(crate);
    Transform& holder = scene.CreateGameObject("holder").transform();
    // Moved out of the pool's hierarchy, because otherwise the element would be destroyed together
    // with the pooler's object.
    c->transform().SetParent(&holder);
    scene.DestroyImmediate(generic.gameObject());
    EXPECT_EQ(PoolingExt::GenericPooler(), nullptr);
    EXPECT_EQ(PoolingExt::AutoPooler(), &autoPooler);
    scene.DestroyImmediate(holder.gameObject()); // runs the element's destruction hook
    // Reaching this line is the result: the element's hook ran with no generic pooler registered
    // and did not crash.
    SUCCEED();
}

TEST_F(PoolingTest, TakingWithoutARegisteredPoolerLogsAndReturnsNull) {
    // Destroying the pooler's object also ends its registration, so the take below finds none.
    scene.DestroyImmediate(generic.gameObject());
    LogCapture log;
    EXPECT_EQ(PoolingExt::Pool<Crate>(crate), nullptr);
    EXPECT_TRUE(log.Contains("No GenericPooler registered"));
}

TEST_F(PoolingTest, TheSweepDecommissionsExactlyTheAvailableElementsOfTheAutoPooler) {
    autoPooler.MoveBackToPoolEachX = 0.1f;
    Crate* doneA = PoolingExt::AutoPool<Crate>(crate);
    Crate* busy = PoolingExt::AutoPool<Crate>(crate);
    Barrel* other = PoolingExt::AutoPool<Barrel>(barrel);
    Crate* doneB = PoolingExt::AutoPool<Crate>(crate);
    // Belongs to the generic pooler and is also marked available, to show that the sweep leaves
    // the other pooler's elements alone.
    Crate* generics = PoolingExt::Pool<Crate>(crate);
    doneA->available = doneB->available = generics->available = true;

    Frames(3); // 0.06 s of fixed steps: not yet
    EXPECT_EQ(doneA->decommissions, 0);
    Frames(4); // past 0.1 s: one sweep
    EXPECT_EQ(doneA->decommissions, 1);
    EXPECT_EQ(doneB->decommissions, 1);
    EXPECT_FALSE(doneA->IsCommissioned());
    EXPECT_TRUE(PoolOf(autoPooler, crate).AvailableElements.Contains(doneB));
    EXPECT_EQ(busy->decommissions, 0);
    EXPECT_TRUE(busy->IsCommissioned());
    EXPECT_TRUE(other->IsCommissioned());
    EXPECT_EQ(generics->decommissions, 0);
    EXPECT_TRUE(generics->IsCommissioned());

    // The timer restarted: the next element found available waits for the next interval.
    busy->available = true;
    // Nine frames in all, 0.18 s of fixed steps, so the second interval of 0.1 s has not passed
    // yet.
    Frames(2);
    EXPECT_EQ(busy->decommissions, 0);
    Frames(5);
    EXPECT_EQ(busy->decommissions, 1);
    EXPECT_EQ(doneA->decommissions, 1); // idle elements are not swept again
}

TEST_F(PoolingTest, DisablingTheAutoPoolerEndsItsSweepForGood) {
    autoPooler.MoveBackToPoolEachX = 0.1f;
    Crate* c = PoolingExt::AutoPool<Crate>(crate);
    // One frame starts the sweep's routine, so there is something for the disabling to end.
    Frames(1);
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Fixed), 1u);
    autoPooler.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Fixed), 0u);
    autoPooler.SetEnabled(true);
    c->available = true;
    // At 0.02 s a step this is 0.6 s, six intervals, so a sweep that had started again would have
    // taken the element back.
    Frames(30);
    EXPECT_EQ(c->decommissions, 0);
    EXPECT_TRUE(c->IsCommissioned());
}

TEST_F(PoolingTest, DeactivatingTheAutoPoolersObjectAlsoEndsItsSweep) {
    autoPooler.MoveBackToPoolEachX = 0.1f;
    Crate* c = PoolingExt::AutoPool<Crate>(crate);
    // Moves the element to the scene root, so that deactivating the pooler's object does not
    // deactivate it as well.
    c->transform().SetParent(nullptr);
    Frames(1);
    autoPooler.gameObject().SetActive(false);
    Frames(1);
    autoPooler.gameObject().SetActive(true);
    c->available = true;
    Frames(30);
    EXPECT_EQ(c->decommissions, 0);
}

TEST_F(PoolingTest, ASweepThatThrowsIsLoggedAndTheNextOneFinishesTheJob) {
    Crate* failing = PoolingExt::AutoPool<Crate>(crate);
    Crate* after = PoolingExt::AutoPool<Crate>(crate);
    failing->available = after->available = true;
    failing->throwOnDecommission = true;

    LogCapture log;
    // Runs one sweep directly, without waiting for the timer. The exception from Decommission()
    // must not leave this call.
    autoPooler.CheckAndReturn();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].text, "AutoPooler:: (AutoPools)  Internal object error thrown: boom");
    // The walk follows the in-use set (taking order here): the failure stopped it before `after`.
    EXPECT_EQ(failing->decommissions, 1);
    EXPECT_EQ(after->decommissions, 0);
    EXPECT_TRUE(after->IsCommissioned());

    failing->throwOnDecommission = false;
    // Now both elements are given back, which shows that the failed sweep left no state behind
    // that blocks the next one.
    autoPooler.CheckAndReturn();
    EXPECT_FALSE(failing->IsCommissioned());
    EXPECT_FALSE(after->IsCommissioned());
    EXPECT_EQ(PoolOf(autoPooler, crate).AvailableElementsCount(), 2);
    // Still the single error from the first sweep, so the second one ran without a failure.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PoolingTest, AnElementDestroyedAfterAFailedSweepIsNotTouchedByTheNextSweep) {
    // Taken before `doomed`, so the sweep reaches it first and stops there, with `doomed`
    // collected but not yet given back.
    Crate* failing = PoolingExt::AutoPool<Crate>(crate);
    Crate* doomed = PoolingExt::AutoPool<Crate>(crate);
    failing->available = doomed->available = true;
    failing->throwOnDecommission = true;
    LogCapture log;
    autoPooler.CheckAndReturn();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(doomed->decommissions, 0);

    // The failed sweep's collection still names `doomed`; its destruction must drop it from there too
    // (the sanitizer build sees a use after free otherwise).
    scene.DestroyImmediate(doomed->gameObject());
    failing->throwOnDecommission = false;
    autoPooler.CheckAndReturn();
    EXPECT_FALSE(failing->IsCommissioned());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The destroyed element has left the pool, so just `failing` is counted, now idle.
    EXPECT_EQ(autoPooler.GetTotalObjectCount(crate), 1);
}

TEST_F(PoolingTest, AnAvailabilityCheckThatThrowsIsContained) {
    Crate* c = PoolingExt::AutoPool<Crate>(crate);
    // Here the question whether the element is done fails, not the giving back, so the exception
    // comes while the sweep is still checking elements.
    c->throwOnAvailable = true;
    LogCapture log;
    autoPooler.CheckAndReturn();
    EXPECT_TRUE(log.Contains("AutoPooler:: (AutoPools)  Internal object error thrown: availability lost"));
    // The failed check must not count as a yes, so the element stays in use.
    EXPECT_TRUE(c->IsCommissioned());
}
