/*
 * Exercises the cached component searches of ComponentLookup: on the owner itself, up through its
 * parents, down through its children, and from a collider or hit to its object. The tests share a
 * fixture with a truck, body and wheel chain. The usual pattern is to ask once so the answer is
 * stored, change the scene, then ask again to see whether the old answer stands. The cache is
 * static, so the fixture empties it around each test. Within a test, ClearComponentBinding drops
 * the answers of one owner and ClearCache drops those of all owners.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/framework/ComponentLookup.h"

using namespace engine;
using game::ComponentLookup;

namespace {
struct Part : Component {
    using Component::Component;
};
struct Marker : Component {
    using Component::Component;
};
// Does not derive from Component, so a search by this type has to reach it through the component
// that implements it.
struct IGatherable {
    virtual ~IGatherable() = default;
};
struct Crop : Component, IGatherable {
    using Component::Component;
};
// Stand-ins, so the collider caches are tested without a physics world.
struct FakeCollider : Component {
    using Component::Component;
};
struct FakeCollider2D : Component {
    using Component::Component;
};
// A collider that keeps a memo, as the engine's do.
struct MemoCollider : Component {
    using Component::Component;
    // Mutable because searchMemo() is const yet returns a writable reference, so a lookup holding
    // a const collider can still store its answer.
    mutable SearchMemo memo;
    SearchMemo& searchMemo() const { return memo; }
};
struct FakeHit {
    FakeCollider* collider = nullptr;
};
} // namespace

// A specialization must be declared in a scope that encloses the template's namespace, so the
// anonymous namespace is closed first and reopened below. It must also come before the trait's
// first use with that type.
template <> struct game::IsCollider3D<FakeCollider> : std::true_type {};
template <> struct game::IsCollider3D<MemoCollider> : std::true_type {};
template <> struct game::IsCollider2D<FakeCollider2D> : std::true_type {};

namespace {
class ComponentLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleSink(false);
        ComponentLookup::ClearCache();
    }
    // TearDown runs before the fixture's members are destroyed, so the cache is emptied while the
    // scene and its objects still exist.
    void TearDown() override { ComponentLookup::ClearCache(); }

    // Must stay above the references: members are initialized in declaration order, and each
    // object below is created from the scene and then from the object before it.
    Scene scene;
    // truck > body > wheel; the collider sits on body, the part on truck.
    GameObject& truck = scene.CreateGameObject("truck");
    GameObject& body = scene.CreateGameObject("body", &truck.transform());
    GameObject& wheel = scene.CreateGameObject("wheel", &body.transform());
};
} // namespace

TEST_F(ComponentLookupTest, NoneIsRememberedUntilTheOwnersBindingIsCleared) {
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), nullptr);
    EXPECT_EQ(ComponentLookup::GetChildRef<Part>(body), nullptr);
    auto& part = body.AddComponent<Part>();
    auto& childPart = wheel.AddComponent<Part>();
    (void)childPart;

    // Both parts exist by now, but the null answers stored above still win over a new search.
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), nullptr);
    EXPECT_EQ(ComponentLookup::GetChildRef<Part>(body), nullptr);
    // Other kinds of owner, other searches and other types keep caches of their own.
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body.transform()), &part);
    // The upward search starts at the wheel itself, so its own part is found before the one on
    // body.
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(wheel), &childPart);

    ComponentLookup::ClearComponentBinding(body);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), &part);
    // The downward search also starts at the owner: body's own part comes before the one on wheel.
    EXPECT_EQ(ComponentLookup::GetChildRef<Part>(body), &part);
}

TEST_F(ComponentLookupTest, AFoundComponentIsRememberedAndReadsNoneOnceDestroyed) {
    auto& part = truck.AddComponent<Part>();
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(wheel), &part);
    auto& closer = body.AddComponent<Part>();
    (void)closer;
    // A new walk from wheel would stop at body and find `closer`; the stored answer from truck
    // still stands.
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(wheel), &part);

    scene.DestroyImmediate(part);
    // Destruction turns the stored answer into null without a new search, although `closer` could
    // be found. The search runs again after the binding is cleared.
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(wheel), nullptr);
    ComponentLookup::ClearComponentBinding(wheel);
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(wheel), &closer);
}

TEST_F(ComponentLookupTest, InterfacesAreLookedUpAndTrackedLikeComponents) {
    auto& crop = body.AddComponent<Crop>();
    EXPECT_EQ(ComponentLookup::GetRef<IGatherable>(body.transform()), static_cast<IGatherable*>(&crop));
    scene.DestroyImmediate(crop);
    // The stored answer is an IGatherable pointer, so destruction has to be noticed through the
    // component behind it.
    EXPECT_EQ(ComponentLookup::GetRef<IGatherable>(body.transform()), nullptr);
}

TEST_F(ComponentLookupTest, TheFirstChildSearchDecidesForBothInactiveFlags) {
    wheel.AddComponent<Marker>();
    wheel.SetActive(false);
    auto& other = scene.CreateGameObject("other");
    auto& otherChild = scene.CreateGameObject("otherChild", &other.transform());
    auto& hidden = otherChild.AddComponent<Marker>();
    otherChild.SetActive(false);

    // The first search leaves out the inactive wheel and stores null, so the next call gets null
    // even though it includes inactive objects.
    EXPECT_EQ(ComponentLookup::GetChildRef<Marker>(truck, false), nullptr);
    EXPECT_EQ(ComponentLookup::GetChildRef<Marker>(truck, true), nullptr);
    // The reverse order: the first search includes inactive objects and finds `hidden`, which the
    // stricter call then also receives.
    EXPECT_EQ(ComponentLookup::GetChildRef<Marker>(other.transform(), true), &hidden);
    EXPECT_EQ(ComponentLookup::GetChildRef<Marker>(other.transform(), false), &hidden);
}

TEST_F(ComponentLookupTest, PhysRefFallsBackFromTheCollidersObjectToItsParents) {
    auto& part = truck.AddComponent<Part>();
    auto& collider = body.AddComponent<FakeCollider>();
    auto& collider2D = body.AddComponent<FakeCollider2D>();
    auto& marker = body.AddComponent<Marker>();
    truck.AddComponent<Marker>();

    // Body carries both colliders but no Part, so the search moves on to truck.
    EXPECT_EQ(ComponentLookup::GetPhysRef<Part>(collider), &part);
    EXPECT_EQ(ComponentLookup::GetPhysRef<Part>(collider2D), &part);
    EXPECT_EQ(ComponentLookup::GetPhysRef<Part>(FakeHit{&collider}), &part);
    // A default hit has a null collider, which gives null instead of a search.
    EXPECT_EQ(ComponentLookup::GetPhysRef<Part>(FakeHit{}), nullptr);
    EXPECT_EQ(ComponentLookup::GetPhysRef<Marker>(collider), &marker); // own object first
    EXPECT_EQ(ComponentLookup::GetRootParentRef<Part>(body), &part);
    EXPECT_EQ(ComponentLookup::GetChildRef<Marker>(collider), &marker);
}

TEST_F(ComponentLookupTest, ClearingAColliderLeavesOtherOwnerKindsAlone) {
    auto& collider = body.AddComponent<FakeCollider>();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), nullptr);
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(collider), nullptr);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), nullptr);
    auto& part = body.AddComponent<Part>();

    ComponentLookup::ClearComponentBinding(collider);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), &part);
    EXPECT_EQ(ComponentLookup::GetParentRef<Part>(collider), &part);
    // This null was stored with the GameObject as owner, so clearing the collider on the same
    // object leaves it in place.
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), nullptr);

    ComponentLookup::ClearCache();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(body), &part);
}

// Thousands of owners: the table grows several times and clears leave holes, and every answer
// must survive both.
TEST_F(ComponentLookupTest, ManyOwnersSurviveGrowthAndClearedBindings) {
    std::vector<GameObject*> owners;
    std::vector<Part*> parts;
    for (int i = 0; i < 5000; ++i) {
        GameObject& go = scene.CreateGameObject("crop");
        owners.push_back(&go);
        // Odd indices get a part and even ones null, so found and missing answers alternate
        // through the table.
        parts.push_back(i % 2 ? &go.AddComponent<Part>() : nullptr);
    }
    for (std::size_t i = 0; i < owners.size(); ++i) {
        ASSERT_EQ(ComponentLookup::GetRef<Part>(*owners[i]), parts[i]);
        // No owner has a Marker; asking for a second type doubles the load to 10000 remembered
        // answers.
        ASSERT_EQ(ComponentLookup::GetRef<Marker>(*owners[i]), nullptr);
    }
    // The even ones gain a part; until their binding is cleared they still read none.
    for (std::size_t i = 0; i < owners.size(); i += 2) parts[i] = &owners[i]->AddComponent<Part>();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(*owners[0]), nullptr);
    for (std::size_t i = 0; i < owners.size(); i += 2) ComponentLookup::ClearComponentBinding(*owners[i]);
    // Reserving after the clears checks that the odd owners' kept answers survive it and that the
    // cleared even owners are searched afresh.
    ComponentLookup::Reserve(10000);
    for (std::size_t i = 0; i < owners.size(); ++i) {
        ASSERT_EQ(ComponentLookup::GetRef<Part>(*owners[i]), parts[i]) << i;
        ASSERT_EQ(ComponentLookup::GetRef<Marker>(*owners[i]), nullptr) << i;
    }
    ComponentLookup::ClearCache();
    scene.DestroyImmediate(*parts[1]);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(*owners[1]), nullptr);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(*owners[2]), parts[2]);
}

// The memo answers exactly as the table would: none is remembered, a destroyed answer reads none,
// and clearing the owner or the whole cache asks again; types after the first use the table.
TEST_F(ComponentLookupTest, AColliderMemoAnswersLikeTheTable) {
    auto& collider = body.AddComponent<MemoCollider>();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), nullptr);
    auto& part = body.AddComponent<Part>();
    auto& marker = body.AddComponent<Marker>();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), nullptr); // none, remembered
    EXPECT_EQ(ComponentLookup::GetRef<Marker>(collider), &marker);
    // A set key shows that the memo was really used and the answers did not all come from the
    // table.
    EXPECT_NE(collider.memo.key, nullptr);

    ComponentLookup::ClearComponentBinding(collider);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), &part);
    scene.DestroyImmediate(part);
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), nullptr);
    auto& second = body.AddComponent<Part>();
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), nullptr); // still the remembered answer

    ComponentLookup::ClearCache();
    // Marker is asked first this time, so it takes the memo and Part goes to the table, the
    // reverse of the first half.
    EXPECT_EQ(ComponentLookup::GetRef<Marker>(collider), &marker); // the memo is free again
    EXPECT_EQ(ComponentLookup::GetRef<Part>(collider), &second);
    scene.DestroyImmediate(marker);
    EXPECT_EQ(ComponentLookup::GetPhysRef<Marker>(collider), nullptr);
}
