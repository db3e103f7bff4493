/*
 * Checks how items get, keep and give back their slots in the static visibility system, and what
 * the system answers about them. An item carries its own slot index, and visibility is asked by
 * that index. Items may be added before the system component exists; they wait until one is
 * activated. Evaluate() stands for the frame step that tests the spheres against the camera, so
 * after adding or moving an item it has to run before visibility is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/presentation/VisibilitySystemExt.h"
#include "game/progress/IVisibilityItem.h"

using namespace game;
using engine::Vector3;

namespace {

// The smallest item the system accepts: a sphere of radius 3 at a position the test sets. The
// index is written by the system, and -1 means that no slot has been given.
struct Item : IVisibilityItem {
    Vector3 at{0};
    int index = -1;
    float VisibilityRadius() const override { return 3; }
    Vector3 Position() const override { return at; }
    int VisibilityIndex() const override { return index; }
    void SetVisibilityIndex(int i) override { index = i; }
};

class VisibilitySystemTest : public ::testing::Test {
protected:
    VisibilitySystemTest() {
        VisibilitySystem::ResetForTests();
        UpdateSystem::ResetForTests();
        engine::Log::SetConsoleSink(false);
    }
    ~VisibilitySystemTest() override {
        // Destroyed here by hand so that the system component goes before the static state is
        // reset. Left to the member's own destruction, it would go after the reset.
        scene.reset();
        VisibilitySystem::ResetForTests();
    }

    // The system bound to a camera at the origin looking north.
    VisibilitySystem& Create() {
        auto& object = scene->CreateGameObject("Visibility");
        // Inactive until the camera is assigned, so the system already has it on activation, when
        // it also takes in the waiting items.
        object.SetActive(false);
        auto& cam = object.AddComponent<engine::Camera>();
        // Keeps the spheres at 20 and 30 ahead within range, so only their direction decides the
        // answer.
        cam.farClipPlane = 100;
        camera = &cam;
        auto& system = object.AddComponent<VisibilitySystem>();
        system._visibilityTestCamera = &cam;
        object.SetActive(true);
        return system;
    }
    // Tests the spheres against the camera, as a frame without a render device does.
    void Evaluate() { scene->FindObjectOfType<VisibilitySystem>()->OnSystemLateUpdate(0); }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Visibility");
    engine::Camera* camera = nullptr;
    engine::LogCapture log;
};

TEST_F(VisibilitySystemTest, ItemsFromBeforeTheSystemAreRegisteredWhenItComesUnlessTheyLeftAgain) {
    Item a, b, c;
    VisibilitySystem::AddVisibilityItem(a);
    VisibilitySystem::AddVisibilityItem(b);
    VisibilitySystem::AddVisibilityItem(c);
    VisibilitySystem::RemoveVisibilityItem(b);
    // Waiting items hold no slot yet. Item b leaves during the wait, so its index is still -1 once
    // the system is there, and only two slots are taken.
    EXPECT_EQ(VisibilitySystem::MaxIndex(), 0);
    Create();
    EXPECT_TRUE(VisibilitySystem::IsAdded(a));
    EXPECT_FALSE(VisibilitySystem::IsAdded(b));
    EXPECT_TRUE(VisibilitySystem::IsAdded(c));
    EXPECT_EQ(b.index, -1);
    EXPECT_NE(a.index, c.index);
    EXPECT_EQ(VisibilitySystem::MaxIndex(), 2);
}

// Slots 3 and 5 are freed in that order and handed out from the end, so 5 goes first and then 3.
// With none left the range grows to slot 6, and MaxIndex, one past the highest slot used, becomes
// 7.
TEST_F(VisibilitySystemTest, FreedSlotsAreReusedLastFreedFirstBeforeTheRangeGrows) {
    Create();
    std::vector<Item> items(6);
    for (Item& item : items) VisibilitySystem::AddVisibilityItem(item);
    ASSERT_EQ(items[5].index, 5);
    VisibilitySystem::RemoveVisibilityItem(items[3]);
    VisibilitySystem::RemoveVisibilityItem(items[5]);
    Item next, after, beyond;
    VisibilitySystem::AddVisibilityItem(next);
    VisibilitySystem::AddVisibilityItem(after);
    VisibilitySystem::AddVisibilityItem(beyond);
    EXPECT_EQ(next.index, 5);
    EXPECT_EQ(after.index, 3);
    EXPECT_EQ(beyond.index, 6);
    EXPECT_EQ(VisibilitySystem::MaxIndex(), 7);
}

TEST_F(VisibilitySystemTest, RegisteringTwiceOrRemovingAStrangerWarnsAndChangesNothing) {
    Create();
    Item a, stranger;
    VisibilitySystem::AddVisibilityItem(a);
    VisibilitySystem::AddVisibilityItem(a);
    VisibilitySystem::RemoveVisibilityItem(stranger);
    EXPECT_TRUE(log.Contains("VisibilitySystem:: Item is already added to the system"));
    EXPECT_TRUE(log.Contains("VisibilitySystem:: Item is not added to the system"));
    EXPECT_EQ(VisibilitySystem::MaxIndex(), 1);
    // The stranger's index is -1. Had its removal been carried out, that value would wait here to
    // be given to the next item.
    EXPECT_TRUE(VisibilitySystem::AvailableIndicies().empty());
}

TEST_F(VisibilitySystemTest, OneItemPastTheCapacityIsLeftUntrackedAndNeverVisible) {
    Create();
    // One item more than there are slots. It keeps index -1, and a query with -1 answers false, so
    // callers need no check of their own.
    std::vector<Item> items(VisibilitySystem::Capacity + 1);
    for (Item& item : items) VisibilitySystem::AddVisibilityItem(item);
    EXPECT_EQ(items.back().index, -1);
    EXPECT_TRUE(log.Contains("VisibilitySystem:: Too many spheres, increase the array size"));
    EXPECT_FALSE(VisibilitySystem::IsItemVisible(items.back().index));
    EXPECT_EQ(VisibilitySystem::MaxIndex(), VisibilitySystem::Capacity);
}

TEST_F(VisibilitySystemTest, VisibilityFollowsTheSphereAndAFreedSlotKeepsItsLastAnswer) {
    Create();
    Item ahead, behind;
    ahead.at = {0, 0, 20};
    behind.at = {0, 0, -20};
    VisibilitySystem::AddVisibilityItem(ahead);
    VisibilitySystem::AddVisibilityItem(behind);
    Evaluate();
    EXPECT_TRUE(VisibilitySystemExt::IsVisible(ahead));
    EXPECT_FALSE(VisibilitySystemExt::IsVisible(behind));

    behind.at = {0, 0, 30};
    // Tells the system of the new position; the answer itself changes with the evaluation that
    // follows.
    VisibilitySystemExt::UpdateVisibilityPosition(behind);
    Evaluate();
    EXPECT_TRUE(VisibilitySystemExt::IsVisible(behind));

    // Queries go by slot: a removed item's stale index still answers for its old sphere.
    VisibilitySystem::RemoveVisibilityItem(ahead);
    Evaluate();
    // Removal leaves the old slot number in the item. Had it gone back to -1, the answer would be
    // false, as the next line shows.
    EXPECT_TRUE(VisibilitySystem::IsItemVisible(ahead.index));
    EXPECT_FALSE(VisibilitySystem::IsItemVisible(-1));
}

} // namespace
