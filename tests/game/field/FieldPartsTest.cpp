// The tile authoring operations, the particles of a gathering, and the cargo props.
#include <gtest/gtest.h>

#include "FieldTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/field/HarvestParticles.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlantsTile.h"
#include "game/field/Prop.h"
#include "game/framework/GenericPooler.h"

using namespace game;

namespace {

class FieldPartsTest : public ::testing::Test {
protected:
    fieldtest::CleanField clean;
};

// Plants are found by their component at any depth, so nodes without one do not count.
int CountPlants(engine::GameObject& root) {
    std::vector<HarvestResource*> plants;
    root.GetComponentsInChildren(plants);
    return static_cast<int>(plants.size());
}

} // namespace

TEST_F(FieldPartsTest, GenerateLaysOnePlantPerCellAndCountsTheTilesWorth) {
    auto kind = fieldtest::MakeKind("wheat", 5, 2);
    // Each modifier has equal lower and upper limits, which takes the chance out of it: the scale
    // is 1 + 0.5 = 1.5 and the turn exactly 30 degrees. Only the shift within the cell stays
    // random.
    kind->_plantModifiers = {{EPlantModifier::Scale, 0.5f, 0.5f}, {EPlantModifier::Rotate, 30, 30}};
    auto& go = clean.scene->CreateGameObject("Tile");
    auto& tile = go.AddComponent<PlantsTile>();
    tile.plantData = kind.get();
    tile.sizeX = 6;
    tile.sizeZ = 4;
    tile.plantsCountX = 3;
    tile.plantsCountZ = 2;
    tile.delta = 0.2f;
    tile.GenerateTile();

    ASSERT_EQ(go.transform().childCount(), 6);
    // Six plants of the kind's cost of 5.
    EXPECT_EQ(tile.TotalPlantCost(), 30);
    // Cells of 2 x 2, plants at most delta/2 from their centres: (-2, -1), (-2, 1), (0, -1), ...
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Plants are laid along Z within each X column, so child 3 is i = 1, j = 1 and stands
            // near (0, 1).
            engine::Transform* plant = go.transform().GetChild(i * 2 + j);
            EXPECT_NEAR(plant->localPosition().x, -2.0f + 2.0f * static_cast<float>(i), 0.1f + 1e-5f);
            EXPECT_NEAR(plant->localPosition().z, -1.0f + 2.0f * static_cast<float>(j), 0.1f + 1e-5f);
            EXPECT_NEAR(plant->localScale().x, 1.5f, 1e-5f);
            EXPECT_NEAR(plant->localEulerAngles().y, 30, 1e-3f);
            EXPECT_NEAR(
                engine::math::Angle(plant->gameObject().GetComponent<HarvestResource>()->RestLocalRotation(),
                                    plant->localRotation()),
                0, 1e-3f)
                << "bending gives back the pose the generator gave";
        }
    }
    // Their triggers stand where they do.
    engine::Transform* last = go.transform().GetChild(5);
    engine::RaycastHit hit;
    // The ray starts 5 m above the last plant and reaches 10 m down. It hits only if the collider
    // followed the plant to its place after being created.
    ASSERT_TRUE(
        engine::Physics::Raycast(last->position() + engine::Vector3(0, 5, 0), engine::math::Down, hit, 10));
    EXPECT_EQ(&hit.collider->transform(), last);

    // The second run uses a smaller grid, so plants left over from the first would show in both
    // the child count and the worth.
    tile.plantsCountX = 1;
    tile.plantsCountZ = 1;
    tile.GenerateTile();
    EXPECT_EQ(go.transform().childCount(), 1) << "regenerating replaces the plants";
    EXPECT_EQ(tile.TotalPlantCost(), 5);
}

TEST_F(FieldPartsTest, ClearKeepsTheCreatorNodeWhereverItIsButNotWhatHangsUnderIt) {
    auto kind = fieldtest::MakeKind("wheat", 5, 2);
    auto& go = clean.scene->CreateGameObject("Tile");
    auto& tile = go.AddComponent<PlantsTile>();
    tile.plantData = kind.get();
    tile.plantsCountX = tile.plantsCountZ = 2;
    tile.GenerateTile();
    // The group is an ordinary node, so it goes with the plants; having a creator node inside does
    // not keep it as a child of the tile.
    auto& group = clean.scene->CreateGameObject("Group", &go.transform());
    auto& creator = clean.scene->CreateGameObject(PlantsTile::kCreatorName, &group.transform());
    clean.scene->CreateGameObject("Handle", &creator.transform());
    auto& top = clean.scene->CreateGameObject(PlantsTile::kCreatorName, &go.transform());
    auto& hidden = clean.scene->CreateGameObject("Hidden", &go.transform());
    hidden.SetActive(false);

    tile.Clear();
    EXPECT_EQ(CountPlants(go), 0);
    EXPECT_EQ(tile.TotalPlantCost(), 0);
    // This must stop the test on failure, as the GetChild calls below rely on both children being
    // there.
    ASSERT_EQ(go.transform().childCount(), 2) << "the top creator and the inactive node stay";
    EXPECT_EQ(go.transform().GetChild(0), &top.transform());
    EXPECT_EQ(go.transform().GetChild(1), &hidden.transform());
}

TEST_F(FieldPartsTest, AGatheringBurstsFromTheKindsEmitterAlongTheRootsUp) {
    auto wheat = fieldtest::MakeKind("wheat", 5, 2);
    auto corn = fieldtest::MakeKind("corn", 8, 2);
    wheat->_plantParticleQuantity = 3;
    wheat->_sheafParticleQuantity = 7;
    auto& harvester = clean.scene->CreateGameObject("Harvester");
    // The harvester stays inactive until the emitter list is filled and the shape set, so the
    // component starts up with its wiring complete.
    harvester.SetActive(false);
    auto& first =
        clean.scene->CreateGameObject("First", &harvester.transform()).AddComponent<engine::ParticleSystem>();
    auto& second = clean.scene->CreateGameObject("Second", &harvester.transform())
                       .AddComponent<engine::ParticleSystem>();
    auto& particles = harvester.AddComponent<HarvestParticles>();
    particles.m_PlantEmitters = {{wheat.get(), &first}, {wheat.get(), &second}}; // the later one wins
    second.shape = engine::ParticleShape::Cone;
    // A quarter turn about the forward axis lays the harvester's up sideways, so particles sent
    // along the world's up would fall outside the cone.
    harvester.transform().SetRotation(engine::math::AngleAxis(90, engine::math::Forward));
    harvester.SetActive(true);

    // The plant adds 3 particles and the sheaf 7, which makes the 10 expected below. Corn has no
    // emitter in the list, so its gathering must pass without a burst.
    particles.OnHarvest(wheat.get(), {4, 0, 2}, false);
    particles.OnHarvest(wheat.get(), {4, 0, 2}, true);
    particles.OnHarvest(corn.get(), {4, 0, 2}, false);
    EXPECT_EQ(first.particleCount(), 0);
    EXPECT_EQ(second.particleCount(), 10);
    // Each particle starts at the plant and flies within the cone around the harvester's up.
    for (const engine::Particle& p : second.particles()) {
        // No frame has run since the bursts, so the particles are still where they were emitted,
        // within the shape's radius of the plant.
        EXPECT_LE(engine::math::Distance(p.position, {4, 0, 2}), second.shapeRadius + 1e-4f);
        EXPECT_LE(engine::math::Angle(p.velocity, harvester.transform().up()), second.coneAngle + 1e-2f);
    }
}

TEST_F(FieldPartsTest, CargoPropsAttachFadeAndComeBackAsMade) {
    auto wheat = fieldtest::MakeKind("wheat", 5, 2);
    // The pooler has to exist before the first Pool call below, which takes the prop from it.
    clean.scene->CreateGameObject("Pools").AddComponent<GenericPooler>();
    const engine::Prefab* cart = TemplateRegistry::Find(wheat->CartProp());
    ASSERT_NE(cart, nullptr);
    Prop* prop = PoolingExt::Pool<Prop>(*cart);
    ASSERT_NE(prop, nullptr);
    auto& truck = clean.scene->CreateGameObject("Truck");
    truck.transform().SetPosition({5, 0, 5});
    // An odd scale is set first, so that the scale of 1 after AttachTo proves it was reset and not
    // merely left alone.
    prop->transform().SetLocalScale(engine::Vector3(3));
    prop->AttachTo(&truck.transform());
    EXPECT_EQ(prop->transform().parent(), &truck.transform());
    EXPECT_EQ(prop->transform().position(), engine::Vector3(5, 0, 5));
    EXPECT_EQ(prop->transform().localScale(), engine::Vector3(1));

    engine::MeshRenderer* renderer = prop->_renderers.at(0).Get();
    // The original material is remembered by identity, since the prop must get this same object
    // back and not a similar one.
    const auto made = renderer->material();
    // The colour override is set so that there is something to clear; its removal is checked after
    // Decommission.
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    prop->SetMatPropBlock(block);
    auto fadeColor = engine::Material::Create(engine::ShaderKind::LitTransparent);
    auto fade = engine::Material::Create(engine::ShaderKind::LitTransparent);
    // Two materials are handed over, and the cargo's renderer must take the second.
    prop->SetRenderersToTransparent(fadeColor, fade);
    EXPECT_EQ(renderer->material(), fade) << "cargo does not take the owner's colour";

    // Decommission has to undo both the material and the colour override besides switching the
    // object off, or the next user of the pooled prop would get it faded or tinted.
    prop->Decommission();
    EXPECT_FALSE(prop->gameObject().activeSelf());
    EXPECT_EQ(renderer->material(), made);
    EXPECT_TRUE(renderer->propertyBlock().isEmpty());
}
