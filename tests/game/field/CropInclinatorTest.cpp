// Crops lean away from a harvester while they overlap its inclination area, and stand again after.
#include <gtest/gtest.h>

#include "FieldTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/field/CropInclinator.h"
#include "game/field/HarvestResource.h"
#include "game/records/GameConfig.h"

using namespace game;

namespace {

// A harvester at the origin with a kinematic body and a trigger box on a child object. The first
// test lets physics steps report the overlaps; the others call Incline directly and so control the
// distance exactly.
class CropInclinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.Harvest.MaxInclinationAngle = 10;
        // The fixed step equals the frame time Step passes, so that a frame advances physics by
        // one step.
        engine::Time::fixedDeltaTime = 0.02f;
        auto& harvester = clean.scene->CreateGameObject("Harvester");
        auto& body = harvester.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& area = clean.scene->CreateGameObject("Reel", &harvester.transform());
        auto& box = area.AddComponent<engine::BoxCollider>();
        box.SetSize({4, 2, 3});
        box.SetIsTrigger(true);
        inclinator = &harvester.AddComponent<CropInclinator>();
        inclinator->m_InclinationArea = &box;
        inclinator->_transform = &harvester.transform();
        harvesterObject = &harvester;
    }
    // A plant of `kind` standing at `at`, turned `yaw` degrees as its tile grew it.
    HarvestResource& Plant(const PlantData& kind, const engine::Vector3& at, float yaw = 0) {
        // The kind's templates must already be registered, as they are looked up by name; the
        // first one is used.
        const engine::Prefab* prefab = TemplateRegistry::Find(kind.PlantTemplates()[0].plantTemplate);
        auto& go = clean.scene->Instantiate(*prefab, at, engine::math::AngleAxis(yaw, engine::math::Up));
        return *go.GetComponent<HarvestResource>();
    }
    void Step() { engine::FrameLoop::RunFrame(*clean.scene, 0.02f); }
    // How far the plant's top leans from upright, in degrees, and towards +X or not.
    static float Lean(const HarvestResource& plant) {
        // The angle between the two up vectors ignores yaw and has no sign: an upright plant
        // turned 40 degrees reads 0. Which way it leans has to be checked separately through
        // up().x.
        return engine::math::Angle(plant.transform().up(), engine::math::Up);
    }

    fieldtest::CleanField clean;
    GameConfig config;
    CropInclinator* inclinator = nullptr;
    engine::GameObject* harvesterObject = nullptr;
};

} // namespace

TEST_F(CropInclinatorTest, CropsBendWhileTheContactLastsAndStandAsTheyGrewAfter) {
    auto wheat = fieldtest::MakeKind("wheat", 5, 2);
    auto cabbage = fieldtest::MakeKind("cabbage", 12, 2, false);
    HarvestResource& bends = Plant(*wheat, {1, 0, 0}, 40);
    HarvestResource& stiff = Plant(*cabbage, {-1, 0, 0.5f}, 15);
    // The rest poses are taken before the first step and include the yaw, so the later checks
    // cover the whole rotation and not just the lean.
    const engine::Quaternion bendsRest = bends.transform().rotation();
    const engine::Quaternion stiffRest = stiff.transform().rotation();

    Step(); // the contact begins: nothing bends yet
    EXPECT_FLOAT_EQ(Lean(bends), 0);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_GT(Lean(bends), 1.0f);
        // The plant is turned 40 degrees, but up() is in world space, so its own yaw must not
        // swing the lean away from +X.
        EXPECT_GT(bends.transform().up().x, 0) << "leans away from the harvester";
        // The cabbage stands inside the same 4 x 3 area, so its kind, not a lack of contact, keeps
        // it still.
        EXPECT_EQ(stiff.transform().rotation(), stiffRest);
    }

    // Moving the harvester away ends the overlap, and the single step after it must bring back the
    // full rest pose.
    harvesterObject->transform().SetPosition({50, 0, 0});
    Step();
    EXPECT_NEAR(engine::math::Angle(bends.transform().rotation(), bendsRest), 0, 1e-3f);
    EXPECT_EQ(stiff.transform().rotation(), stiffRest);
}

TEST_F(CropInclinatorTest, BendGrowsAsThePlantNears) {
    auto wheat = fieldtest::MakeKind("wheat", 5, 2);
    HarvestResource& plant = Plant(*wheat, {0, 0, 0});
    // This is the longest edge of the 4 x 2 x 3 trigger box, the length distances are measured
    // against.
    inclinator->_largerSideLength = 4;
    struct Case {
        float bias, distance, angle;
    };
    // The angles follow 10 * (1 + bias - distance / 4), never below 0. With bias 0 and distance 1
    // that is 10 * 0.75 = 7.5; with bias 0.5 and distance 6 it is 10 * (1.5 - 1.5) = 0.
    const Case cases[] = {
        {0, 4, 0},    {0, 6, 0},  {0, 2, 5}, {0, 1, 7.5f}, {0.5f, 6, 0},
        {0.5f, 4, 5}, {1, 4, 10}, {1, 6, 5}, {1, 8, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "bias " << tc.bias << ", distance " << tc.distance);
        config.Harvest.InclinationBias = tc.bias;
        // Start runs again for each case so that the changed bias takes effect.
        inclinator->Start();
        harvesterObject->transform().SetPosition({-tc.distance, 0, 0});
        // The same plant serves all cases, so each bend must start from the rest pose; adding to
        // the previous one would spoil the next angle.
        inclinator->Incline(plant);
        EXPECT_NEAR(inclinator->angle, tc.angle, 1e-4f);
        EXPECT_NEAR(Lean(plant), tc.angle, 1e-2f);
    }
}

TEST_F(CropInclinatorTest, SheavesAndPlantsUnderTheHarvesterStayUpright) {
    auto wheat = fieldtest::MakeKind("wheat", 5, 2);
    inclinator->_largerSideLength = 4;
    inclinator->Start();
    auto& sheafObject = clean.scene->Instantiate(*TemplateRegistry::Find(wheat->SheafTemplate()));
    auto* sheaf = sheafObject.GetComponent<HarvestResource>();
    // Set off to one side, the sheaf has a direction it could lean in, so staying upright comes
    // from being a sheaf.
    sheafObject.transform().SetPosition({1, 0, 0});
    inclinator->Incline(*sheaf);
    EXPECT_EQ(sheafObject.transform().rotation(), engine::math::Identity);

    // The plant shares the harvester's position, which leaves no direction to lean in; it must
    // keep its pose and its yaw of 30.
    HarvestResource& under = Plant(*wheat, {0, 0, 0}, 30);
    const engine::Quaternion rest = under.transform().rotation();
    inclinator->Incline(under);
    EXPECT_NEAR(engine::math::Angle(under.transform().rotation(), rest), 0, 1e-3f);
}
