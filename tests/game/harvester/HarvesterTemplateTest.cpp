/*
 * Checks that harvester and truck JSON with a wrong value is refused with a message that locates
 * it, and that the shipped assets give a prefab whose parts are connected. The first test feeds
 * small documents to the parsers through ErrorOf and searches the error text. The second registers
 * the player prefab in a HarvesterWorld, instantiates it, inspects its components and then spawns
 * one truck from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "HarvesterTestWorld.h"
#include "engine/core/Resources.h"
#include "game/field/HarvestParticles.h"
#include "game/harvester/HarvesterExplosion.h"
#include "game/harvester/InvincibilityBlinker.h"
#include "game/harvester/Steerer.h"

using namespace game;

namespace {

// Catches only engine::AssetError, so an exception of another type escapes and gtest fails the
// test. If the parser accepts the text there is no message to return, and the caller's searches
// fail, which is how a lost validation shows up.
std::string ErrorOf(std::string_view text, bool truck = false) {
    try {
        if (truck)
            TruckTemplate::Parse(text, "truck.json");
        else
            HarvesterTemplate::Parse(text, "harvester.json");
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(HarvesterTemplateTest, BadAuthoredValuesStopLoadingWithFileAndPointer) {
    struct Case {
        const char* json;
        bool truck;
        // Matched as a substring, so entries such as /ModelColor fix the location in the JSON but
        // leave the wording free.
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"ObstacleMask": "Obstacle Lava"})", false, "/ObstacleMask: unknown layer \"Lava\""},
        {R"({"TrailAnchor": [0, 1]})", false, "/TrailAnchor: expected [x, y, z]"},
        {R"({"ScanData": {"MaxScanDistance": 0}})", false, "/ScanData/MaxScanDistance: must be positive"},
        {R"({"Body": {"Size": [1, 0, 1]}})", false, "/Body: every side"},
        {R"({"Wreck": {"Parts": [{"Mass": -1}]}})", false, "/Wreck/Parts/0/Mass"},
        {R"({"Blink": {"Cycles": 0}})", false, "/Blink/Cycles"},
        {R"({"TruckLength": 0})", true, "/TruckLength: must be positive"},
        {R"({"ScaleCurve": "Wobbly"})", true, "/ScaleCurve: unknown ease \"Wobbly\""},
        {R"({"ModelColor": "red"})", true, "/ModelColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string error = ErrorOf(c.json, c.truck);
        EXPECT_NE(error.find(c.truck ? "truck.json" : "harvester.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    // A damaged file's huge unknown names are quoted in part, so the answer stays one short line.
    for (const char* key : {"WallMask", "ScaleCurve"}) {
        // The key decides which parser runs. Wrapping it in a string_view compares characters,
        // where a bare == would compare pointers.
        const bool truck = std::string_view(key) == "ScaleCurve";
        const std::string error =
            ErrorOf(std::string(R"({")") + key + R"(": ")" + std::string(3000, 'r') + R"("})", truck);
        EXPECT_NE(error.find(std::string("/") + key + ": unknown"), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u) << error;
    }
}

TEST(HarvesterTemplateTest, TheShippedAssetsBuildAWiredHarvesterAndTruck) {
    harvtest::HarvesterWorld world;
    EXPECT_EQ(world.settings.ObstacleMask,
              GameLayers::Mask(GameLayers::Obstacle) | GameLayers::Mask(GameLayers::Wall));
    const engine::Prefab& prefab =
        HarvesterTemplate::Register(world.settings, world.truckTemplate, true, {world.kindA.get()});
    // Compares addresses: the registry must hand back the very prefab that Register returned.
    ASSERT_EQ(TemplateRegistry::Find(HarvesterTemplate::kPlayerName), &prefab);

    auto& root = world.scene->Instantiate(prefab);
    auto* harvester = root.GetComponent<HarvesterMachine>();
    ASSERT_NE(harvester, nullptr);
    EXPECT_TRUE(harvester->m_IsPlayer);
    EXPECT_TRUE(harvester->m_Steerer->_controlledByPlayer);
    EXPECT_EQ(harvester->m_Steerer->Harvester(), harvester);
    EXPECT_TRUE(harvester->m_Collider->isTrigger());
    EXPECT_EQ(harvester->m_Collider->layer(), GameLayers::Layer(GameLayers::Harvester));
    EXPECT_NE(harvester->m_Rigidbody, nullptr);
    EXPECT_TRUE(harvester->m_Rigidbody->isKinematic());
    EXPECT_FALSE(harvester->m_SpawnCollider->activeSelf());
    EXPECT_NE(root.GetComponent<InvincibilityBlinker>(), nullptr);
    EXPECT_FALSE(harvester->m_ExplosionModel->m_PartList.empty());
    EXPECT_NEAR(harvester->HarvesterLength(), 1.8f, 1e-4f);
    ASSERT_NE(harvester->m_HarvestParticles, nullptr);
    // One emitter, because Register was given kindA alone.
    ASSERT_EQ(harvester->m_HarvestParticles->m_PlantEmitters.size(), 1u);
    EXPECT_EQ(harvester->m_HarvestParticles->m_PlantEmitters[0].PlantData, world.kindA.get());

    // kindB has no emitter on this harvester, but HarvesterWorld registers the truck template with
    // both kinds, hence the two m_CropsData entries below.
    harvester->SpawnTrail(world.kindB.get());
    const TruckTrail& truck = *harvester->Trails()[0];
    EXPECT_FLOAT_EQ(truck.TruckLength(), 3);
    EXPECT_EQ(truck.m_TruckCollider->layer(), GameLayers::Layer(GameLayers::Truck));
    EXPECT_TRUE(truck.m_TruckCollider->isTrigger());
    EXPECT_EQ(truck.m_CropsData.size(), 2u);
}
