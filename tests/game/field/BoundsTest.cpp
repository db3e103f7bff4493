/*
 * Checks the geometry that keeps a round body on the right side of walls. Wall colliders are made
 * in a scene, assigned to the sides of a zone, and reduced there to flat faces; a zone is then
 * asked to correct a point or to report the walls within reach. A Container zone holds the body
 * inside its faces, while a Walls zone pushes it out. The later tests put several zones into one
 * manager and check how their answers combine, which border and region it derives, and how found
 * walls become a single side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/field/BoundsInfo.h"
#include "game/field/BoundsManager.h"
#include "game/field/CloseWalls.h"
#include "game/field/ZoneInfo.h"

using namespace game;
using engine::Vector3;

namespace {

// A field 0..100 on X and Z with a block 40..60 standing in it, all walls 1 m thick.
class BoundsTest : public ::testing::Test {
protected:
    // The scene goes first, so its colliders are destroyed before the physics state they were made
    // under is reset, and the next test starts clean.
    void TearDown() override {
        scene.reset();
        engine::Physics::Reset();
    }
    // The scene owns the collider, so the pointer holds only until TearDown. The size is the full
    // edge length: a depth of 1 centred at z 100.5 spans 100 to 101.
    engine::Collider* Wall(const Vector3& center, const Vector3& size) {
        auto& go = scene->CreateGameObject("Wall");
        go.transform().SetPosition(center);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return &box;
    }
    // The inner faces lie exactly at 0 and 100, because each wall is centred half a metre outside
    // them. The walls are 102 long, so they meet over the corners from -1 to 101. Without the
    // right wall its pointer stays unset, which is how a zone has an open side.
    ZoneInfo Enclosure(bool withRight = true) {
        ZoneInfo z;
        z.m_ZoneName = "Field";
        z.m_OuterWalls = true;
        z.m_ZoneType = EZoneType::Container;
        z.m_TopWall = Wall({50, 0, 100.5f}, {102, 2, 1});
        if (withRight) z.m_RightWall = Wall({100.5f, 0, 50}, {1, 2, 102});
        z.m_BottomWall = Wall({50, 0, -0.5f}, {102, 2, 1});
        z.m_LeftWall = Wall({-0.5f, 0, 50}, {1, 2, 102});
        z.CalculateBounds();
        return z;
    }
    // One box serves as all four walls of a block.
    ZoneInfo Block(const Vector3& center, const Vector3& size, bool top = true, bool right = true,
                   bool bottom = true, bool left = true) {
        ZoneInfo z;
        z.m_ZoneName = "Block";
        z.m_ZoneType = EZoneType::Walls;
        engine::Collider* box = Wall(center, size);
        // A side left out keeps a null wall although the box still stands in the scene, so only
        // the zone sees it as open.
        if (top) z.m_TopWall = box;
        if (right) z.m_RightWall = box;
        if (bottom) z.m_BottomWall = box;
        if (left) z.m_LeftWall = box;
        z.CalculateBounds();
        return z;
    }
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

// One query for a body of radius 1 and the answer expected.
struct PointCase {
    Vector3 pos;
    std::optional<Vector3> fixed; // nullopt: the point passes
};

// A point that passes must leave all three coordinates of the output at infinity, so a caller has
// to look at the returned flag before using the corrected position.
void ExpectPoint(ZoneInfo& zone, const PointCase& c) {
    Vector3 fixed;
    bool passed = zone.CheckPointInBounds(c.pos, 1.0f, fixed);
    if (!c.fixed) {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(std::isinf(fixed.x) && std::isinf(fixed.y) && std::isinf(fixed.z));
        return;
    }
    EXPECT_FALSE(passed);
    EXPECT_EQ(fixed, *c.fixed);
}

} // namespace

// The face kept is the one a body meets. A Container is met from inside, so its top wall at z 20
// with half depth 4 gives the face at 16; a Walls zone is met from outside, so the same wall gives
// 24. The extent across the face becomes 0 and the other two stay.
TEST(BoundsInfoTest, EachWallShowsTheFaceItsZoneIsMetFrom) {
    const engine::Bounds wall({10, 1, 20}, {4, 6, 8}); // extents (2, 3, 4)
    struct Case {
        EZoneType type;
        int which; // 0 top, 1 right, 2 bottom, 3 left
        Vector3 center, extents;
    };
    const Case cases[] = {
        {EZoneType::Container, 0, {10, 1, 16}, {2, 3, 0}}, // south face
        {EZoneType::Container, 1, {8, 1, 20}, {0, 3, 4}},  // west face
        {EZoneType::Container, 2, {10, 1, 24}, {2, 3, 0}}, // north face
        {EZoneType::Container, 3, {12, 1, 20}, {0, 3, 4}}, // east face
        {EZoneType::Walls, 0, {10, 1, 24}, {2, 3, 0}},     {EZoneType::Walls, 1, {12, 1, 20}, {0, 3, 4}},
        {EZoneType::Walls, 2, {10, 1, 16}, {2, 3, 0}},     {EZoneType::Walls, 3, {8, 1, 20}, {0, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " wall " << c.which);
        // Only one wall is filled in for each case, so a face that turned up on another side would
        // show.
        std::optional<engine::Bounds> walls[4];
        walls[c.which] = wall;
        BoundsInfo info(c.type, walls[0], walls[1], walls[2], walls[3]);
        // The faces are listed in the same order as the numbers in `which`, so one index serves
        // for both.
        const std::optional<engine::Bounds>* faces[] = {&info.TopBound, &info.RightBound, &info.BottomBound,
                                                        &info.LeftBound};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(faces[i]->has_value(), i == c.which);
        ASSERT_TRUE(*faces[c.which]);
        EXPECT_EQ((*faces[c.which])->center, c.center);
        EXPECT_EQ((*faces[c.which])->extents, c.extents);
        ASSERT_EQ(info.AllBounds.size(), 1u);
        ASSERT_TRUE(info.Borders);
        // With a single face the border encloses just that face, so the centres agree.
        EXPECT_EQ(info.Borders->center, c.center);
    }
    // An unknown type ignores its walls even when all four are given.
    BoundsInfo unknown(EZoneType::Unknown, wall, wall, wall, wall);
    EXPECT_FALSE(unknown.TopBound || unknown.Borders);
    EXPECT_TRUE(unknown.AllBounds.empty());
}

// The centre of the body may move between 1 and 99, the faces moved inwards by its radius. Both
// axes are corrected in one call: (-5, 120) breaks the left and the top limit and comes back as
// (1, 99).
TEST_F(BoundsTest, TheEnclosureClampsEachSideOnItsOwn) {
    ZoneInfo field = Enclosure();
    const PointCase cases[] = {
        {{50, 0, 50}, std::nullopt},
        {{99, 0, 1}, std::nullopt}, // touching two faces is still inside
        {{99.5f, 0, 50}, Vector3(99, 0, 50)},
        {{-5, 0, 120}, Vector3(1, 0, 99)},
        {{50, 7, -3}, Vector3(50, 7, 1)}, // y is carried through
        {{0.5f, 0, 0.5f}, Vector3(1, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.z);
        ExpectPoint(field, c);
    }
}

// A side pushes only while the body's centre lies within the block's span along that side. At
// (59.5, 52) the centre is within the X span of 40 to 60 and 8 from the top against 12 from the
// bottom, so it leaves at 60 + 1 = 61. At (60.5, 60.5) it is within neither span, so nothing
// pushes. At z 61.5 the gap of 1.5 exceeds the radius.
TEST_F(BoundsTest, ABlockPushesABodyOutThroughTheSideItsSpanFaces) {
    ZoneInfo block = Block({50, 0, 50}, {20, 2, 20}); // 40..60
    const PointCase cases[] = {
        {{50, 0, 60.5f}, Vector3(50, 0, 61)},
        // Nearest the east face, but over the block's X span: it leaves through the top.
        {{59.5f, 0, 52}, Vector3(59.5f, 0, 61)},
        {{60.5f, 0, 50}, Vector3(61, 0, 50)},
        {{39.5f, 0, 50}, Vector3(39, 0, 50)},
        {{50, 0, 39.5f}, Vector3(50, 0, 39)},
        // Equally far from top and bottom: the bottom wins.
        {{59.5f, 0, 50}, Vector3(59.5f, 0, 39)},
        {{60.5f, 0, 60.5f}, std::nullopt}, // corner region
        {{70, 0, 50}, std::nullopt},
        {{50, 0, 61.5f}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.z);
        ExpectPoint(block, c);
    }
}

TEST_F(BoundsTest, OpenSidesNeverSendABodyToInfinity) {
    // Open on the right, the enclosure lets a body through.
    ZoneInfo open = Enclosure(false);
    // There is no right face to clamp against, so x 500 stands, and z 50 is well within the top
    // and bottom limits.
    ExpectPoint(open, {{500, 0, 50}, std::nullopt});
    // A block without top and bottom runs forever along Z: the way out is sideways.
    ZoneInfo strip = Block({50, 0, 50}, {20, 2, 20}, false, true, false, true);
    // With no Z limits, z 500 still counts as beside the strip. x 45 is 5 from the left face and
    // 15 from the right, so the body leaves at 40 - 1 = 39.
    ExpectPoint(strip, {{45, 0, 500}, Vector3(39, 0, 500)});
    // Without a top, the bottom is the only way out.
    ZoneInfo tall = Block({50, 0, 50}, {20, 2, 20}, false, true, true, true);
    // The centre is 1 short of where the top face would be, yet it is sent the long way to 40 - 1
    // = 39.
    ExpectPoint(tall, {{50, 0, 59}, Vector3(50, 0, 39)});
    // No walls at all: nothing to keep out of.
    ZoneInfo none = Block({50, 0, 50}, {20, 2, 20}, false, false, false, false);
    ExpectPoint(none, {{50, 0, 50}, std::nullopt});
}

TEST_F(BoundsTest, ZonesOfUnknownTypeNeitherCorrectNorReportWalls) {
    ZoneInfo zone = Block({50, 0, 50}, {20, 2, 20});
    zone.m_ZoneType = EZoneType::Unknown;
    // The faces are worked out again under the new type, replacing those Block made for a Walls
    // zone.
    zone.CalculateBounds();
    ExpectPoint(zone, {{50, 0, 50}, std::nullopt});
    CloseWalls walls;
    zone.GetCloseWalls(walls, {50, 0, 60.5f}, 1);
    EXPECT_FALSE(walls.HasAny());
}

// The enclosure stands first in the list and still has the last word, so the outcome does not
// follow the order of the zones.
TEST_F(BoundsTest, BlocksPushFirstAndTheEnclosureClampsLast) {
    auto& go = scene->CreateGameObject("Bounds");
    auto& bounds = go.AddComponent<BoundsManager>();
    bounds.m_BoundZones.push_back(Enclosure());
    // A block 0.5 m short of the top wall: its way out to the north lies outside the field.
    bounds.m_BoundZones.push_back(Block({50, 0, 94.75f}, {20, 2, 9.5f})); // z 90..99.5
    Vector3 fixed;
    // The block's top is nearer, 1.5 against 8, and would send the body to 100.5. The enclosure
    // then pulls it back to 99, which still lies over the block: staying in the field outranks
    // leaving the block.
    EXPECT_FALSE(bounds.CheckPointInBounds({50, 0, 98}, 1, fixed));
    EXPECT_EQ(fixed, Vector3(50, 0, 99));
    // The block's correction alone is reported when the enclosure is content with it.
    EXPECT_FALSE(bounds.CheckPointInBounds({50, 0, 91}, 1, fixed));
    // z 91 is 1 from the block's bottom face at 90 and 8.5 from its top, so the body goes to 90 -
    // 1.
    EXPECT_EQ(fixed, Vector3(50, 0, 89));
    EXPECT_TRUE(bounds.CheckPointInBounds({20, 0, 20}, 1, fixed));
    EXPECT_TRUE(std::isinf(fixed.x));
}

TEST_F(BoundsTest, NearbyWallsNameTheSidesTheyLieOn) {
    auto& bounds = scene->CreateGameObject("Bounds").AddComponent<BoundsManager>();
    bounds.m_BoundZones.push_back(Block({50, 0, 50}, {20, 2, 20}));
    bounds.m_BoundZones.push_back(Enclosure());
    CloseWalls walls;
    // The body is 0.5 from both the right and the top face. Each reported point lies on its wall
    // and keeps the body's other coordinates.
    bounds.GetNearestWalls(walls, {99.5f, 0, 99.5f}, 1);
    EXPECT_EQ(walls.RightWall, Vector3(100, 0, 99.5f));
    EXPECT_EQ(walls.ForwardWall, Vector3(99.5f, 0, 100));
    EXPECT_FALSE(walls.LeftWall || walls.BackwardWall);
    EXPECT_EQ(walls.ToEWallSide(), EWallSide::TopRight);

    // A block's top side lies behind a body north of it; its right side to the body's left.
    bounds.GetNearestWalls(walls, {50, 0, 60.5f}, 1);
    EXPECT_EQ(walls.BackwardWall, Vector3(50, 0, 60));
    // The right and forward points of the previous query are gone, so a reused CloseWalls must not
    // carry old entries over.
    EXPECT_FALSE(walls.LeftWall || walls.RightWall || walls.ForwardWall);
    bounds.GetNearestWalls(walls, {60.5f, 0, 50}, 1);
    EXPECT_EQ(walls.LeftWall, Vector3(60, 0, 50));
    EXPECT_EQ(walls.ToEWallSide(), EWallSide::Left);
    bounds.GetNearestWalls(walls, {20, 0, 20}, 1);
    EXPECT_FALSE(walls.HasAny());
}

TEST_F(BoundsTest, ACorridorTouchingBothSideWallsReadsAsLeft) {
    auto& bounds = scene->CreateGameObject("Bounds").AddComponent<BoundsManager>();
    ZoneInfo corridor;
    corridor.m_OuterWalls = true;
    corridor.m_ZoneType = EZoneType::Container;
    corridor.m_LeftWall = Wall({-0.5f, 0, 50}, {1, 2, 100});
    corridor.m_RightWall = Wall({2.0f, 0, 50}, {1, 2, 100}); // inner face at 1.5
    // The corridor is handed over without a CalculateBounds call here, and the query must find its
    // walls all the same. Its inner faces are at 0 and 1.5, so a body at 0.75 is within 1 of both.
    bounds.m_BoundZones.push_back(corridor);
    CloseWalls walls;
    bounds.GetNearestWalls(walls, {0.75f, 0, 50}, 1);
    EXPECT_TRUE(walls.LeftWall && walls.RightWall);
    EXPECT_EQ(walls.ToEWallSide(), EWallSide::Left);
}

// The table runs through all 16 combinations. Left beats right and forward beats backward; what
// remains on each axis is joined into a corner. Left, right and backward together therefore read
// as BtmLeft.
TEST(CloseWallsTest, WallSideOfEveryCombination) {
    struct Case {
        bool l, f, r, b;
        EWallSide side;
    };
    const Case cases[] = {
        {false, false, false, false, EWallSide::Unknown}, {true, false, false, false, EWallSide::Left},
        {false, true, false, false, EWallSide::Top},      {false, false, true, false, EWallSide::Right},
        {false, false, false, true, EWallSide::Bottom},   {true, true, false, false, EWallSide::TopLeft},
        {true, false, true, false, EWallSide::Left},      {true, false, false, true, EWallSide::BtmLeft},
        {false, true, true, false, EWallSide::TopRight},  {false, true, false, true, EWallSide::Top},
        {false, false, true, true, EWallSide::BtmRight},  {true, true, true, false, EWallSide::TopLeft},
        {true, true, false, true, EWallSide::TopLeft},    {true, false, true, true, EWallSide::BtmLeft},
        {false, true, true, true, EWallSide::TopRight},   {true, true, true, true, EWallSide::TopLeft},
    };
    for (const auto& c : cases) {
        CloseWalls w;
        // The value does not matter, only that the entry is set: a wall point at the origin still
        // counts as a wall.
        if (c.l) w.LeftWall = Vector3(0);
        if (c.f) w.ForwardWall = Vector3(0);
        if (c.r) w.RightWall = Vector3(0);
        if (c.b) w.BackwardWall = Vector3(0);
        EXPECT_EQ(w.ToEWallSide(), c.side) << c.l << c.f << c.r << c.b;
        EXPECT_EQ(w.HasAny(), c.l || c.f || c.r || c.b);
    }
}

// An empty entry takes the first point offered. After that the distance to the body decides, so
// the point 1 away replaces the one 2 away, while an equal distance changes nothing and the result
// stays stable.
TEST(ZoneInfoTest, ANewWallPointWinsOnlyWhenStrictlyNearer) {
    const Vector3 at(0, 0, 0);
    std::optional<Vector3> entry;
    ZoneInfo::SelectWall(entry, {2, 0, 0}, at);
    EXPECT_EQ(entry, Vector3(2, 0, 0));
    ZoneInfo::SelectWall(entry, {0, 0, 2}, at); // as far: the old point stays
    EXPECT_EQ(entry, Vector3(2, 0, 0));
    ZoneInfo::SelectWall(entry, {3, 0, 0}, at);
    EXPECT_EQ(entry, Vector3(2, 0, 0));
    ZoneInfo::SelectWall(entry, {0, 0, -1}, at);
    EXPECT_EQ(entry, Vector3(0, 0, -1));
}

TEST_F(BoundsTest, TheOuterBorderAndTheFieldWithoutOne) {
    auto& bounds = scene->CreateGameObject("Bounds").AddComponent<BoundsManager>();
    bounds.m_BoundZones.push_back(Enclosure());
    engine::Bounds border = bounds.GetOuterWalls();
    EXPECT_EQ(border.min(), Vector3(-1, -1, -1)); // the wall faces run 1 m past the corners
    EXPECT_EQ(border.max(), Vector3(101, 1, 101));

    auto& bare = scene->CreateGameObject("Bare").AddComponent<BoundsManager>();
    bare.m_BoundZones.push_back(Block({50, 0, 50}, {20, 2, 20}));
    // The capture has to be in place before GetOuterWalls is called, as the message is logged
    // during that call.
    engine::LogCapture log;
    // Block leaves m_OuterWalls unset, so no zone qualifies and the answer is an empty box instead
    // of a failure.
    EXPECT_EQ(bare.GetOuterWalls().size(), Vector3(0));
    EXPECT_TRUE(log.Contains("BoundsManager:: no zone is marked as the outer walls"));
    // The blocks still hold without a border.
    Vector3 fixed;
    EXPECT_FALSE(bare.CheckPointInBounds({50, 0, 60.5f}, 1, fixed));
    EXPECT_EQ(fixed, Vector3(50, 0, 61));
    EXPECT_TRUE(bare.CheckPointInBounds({500, 0, 500}, 1, fixed));
}

TEST_F(BoundsTest, ThePhysicsRegionCoversEveryWall) {
    auto& go = scene->CreateGameObject("Bounds");
    // The object stays inactive while the component is added and its list filled, so whatever runs
    // on activation finds both colliders.
    go.SetActive(false);
    auto& bounds = go.AddComponent<BoundsManager>();
    bounds._allColliders = {Wall({0, 0, 0}, {2, 2, 2}), Wall({10, 4, -10}, {2, 2, 2})};
    go.SetActive(true);
    ASSERT_TRUE(bounds.PhysicsRegion());
    // The boxes span -1 to 1 on each axis, and (9, 3, -11) to (11, 5, -9); the region is the
    // smallest box round both.
    EXPECT_EQ(bounds.PhysicsRegion()->min(), Vector3(-1, -1, -11));
    EXPECT_EQ(bounds.PhysicsRegion()->max(), Vector3(11, 5, 1));
}
