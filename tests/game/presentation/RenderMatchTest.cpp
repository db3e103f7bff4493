// Offscreen frames of the real game scene with its looks: what a player would check on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "game/content/GameScene.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/TruckTemplate.h"
#include "game/content/VisualScene.h"
#include "game/field/FieldPlants.h"
#include "game/field/HarvestResource.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlantVisual.h"
#include "game/field/PlayField.h"
#include "game/field/ResourcesSystem.h"
#include "game/field/TemplateRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/IngameManager.h"
#include "game/framework/ComponentLookup.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/harvester/HarvesterObjSystem.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HarvesterVisibility.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/skins/SkinGroup.h"
#include "game/skins/SkinGroupList.h"
#include "game/skins/SkinSystem.h"

using namespace game;
using engine::Vector3;

namespace {

// Either both pointers are set or neither is, and reason then says why. The context is declared
// first so that it is destroyed last: the device needs it while it frees its resources.
struct Gpu {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::RenderDevice> device;
    std::string reason;
};
// Built on first use and kept for the whole process. A failure is kept as well, so later tests
// skip at once without trying again.
Gpu& Shared() {
    static Gpu g = [] {
        Gpu s;
        s.context = engine::OffscreenContext::Create(64, 64, s.reason);
        if (s.context) s.device = engine::RenderDevice::Create(s.reason);
        // A context without a device is of no use to the tests, so it is released and callers need
        // to check the device alone.
        if (!s.device) s.context.reset();
        return s;
    }();
    return g;
}

// Clears the static state that outlives a scene. It runs before a scene is built and again after
// it is destroyed, so a match neither inherits anything from the test before nor leaves anything
// behind. A system with new static state that the game scene uses belongs in this list.
void ResetProcessState() {
    engine::FrameLoop::ResetClock();
    engine::Dispatcher::Reset();
    engine::Input::Reset();
    engine::Tween::Reset();
    // A fixed seed makes random choices repeat from run to run, which the pixel counts below
    // depend on.
    engine::Random::InitState(5);
    engine::Application::ResetForTests();
    UpdateSystem::ResetForTests();
    PoolingExt::ResetForTests();
    TemplateRegistry::Clear();
    ResourcesSystem::ResetForTests();
    HarvesterObjSystem::Cleanup();
    ComponentLookup::ClearCache();
    HarvesterMachine::services = {};
    SkinSystem::ResetForTests();
    GameData::ResetForTests();
    VisibilitySystem::ResetForTests();
    HarvesterVisibility::ResetForTests();
}

// The game scene in a match on the first field, with one harvester of ours driving in it.
class RenderMatchTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        // Skipping returns from SetUp and the test body is not run, but TearDown still is, so it
        // has to cope with a scene that was never made.
        if (!Shared().device) GTEST_SKIP() << "no offscreen GL context: " << Shared().reason;
        engine::Log::SetConsoleSink(false);
        ResetProcessState();
        UpdateSystem::Init();
        scene = std::make_unique<engine::Scene>("RenderMatch");
        // The scene is made active before anything is built in it, and the looks are added last
        // because they attach to what GameScene::Build returned.
        engine::Scene::SetActive(scene.get());
        built = GameScene::Build(*scene);
        visuals = VisualScene::Add(*scene, built);
        // The device is shared by the tests, so settings changed by an earlier one are replaced
        // before the look is applied.
        device().settings = engine::RenderSettings();
        VisualScene::ApplyLook(device().settings);
        std::string error;
        target = engine::RenderTarget::Create(kWidth, kHeight, 0, error);
        ASSERT_TRUE(target) << error;

        // The manager reaches the main menu by running frames, and StartGame below is called from
        // that state. The level is picked in between, while no match is running yet.
        Frames(2);
        ASSERT_EQ(built.manager->CurrentState(), GameState::MainMenu);
        if (IngameManager* ingame = IngameManager::Instance())
            if (LevelData* first = built.levels ? built.levels->GetLevelDataAt(1) : nullptr)
                ingame->SetCurrentLevelId(first->LevelId);
        built.manager->StartGame();
        // 42 frames, enough for the change from menu to match. The assertion below stops the test
        // here if the state was not reached.
        RunFor(0.7f);
        ASSERT_EQ(built.manager->CurrentState(), GameState::GamePlay);
        field = IngameManager::Instance() ? IngameManager::Instance()->GetPlayField() : nullptr;
        ASSERT_NE(field, nullptr);
    }
    void TearDown() override {
        // The scene goes first, so its components are destroyed while the static systems they
        // registered with are still filled. Resetting those before would leave the components to
        // unregister from emptied systems.
        scene.reset();
        engine::Scene::SetActive(nullptr);
        ResetProcessState();
        engine::Physics::Reset();
    }

    engine::RenderDevice& device() { return *Shared().device; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(*scene, 1.0f / 60);
    }
    // Adding a half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 0.7 s gives 42 frames.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    SkinData& Skin(std::string_view id) {
        for (const auto& group : SkinSystem::Catalogue()->AllGroups())
            for (const auto& skin : group->Skins())
                if (skin->Id() == id) return *skin;
        // The failure is recorded but does not stop the test, and a reference has to be returned,
        // so the first skin takes the place of the missing one. This needs a catalogue with at
        // least one skin in its first group.
        ADD_FAILURE() << "no skin " << id;
        return *SkinSystem::Catalogue()->AllGroups().front()->Skins().front();
    }

    // A harvester of the game's template in `skin` at the field's first spawn point, followed by the camera.
    HarvesterMachine& Spawn(SkinData& skin) {
        // The truck prefab is registered once per test, at the first spawn. The plant kinds are
        // passed as plain pointers and stay owned by the level settings in built.
        if (!trucks) {
            std::vector<PlantData*> kinds;
            for (const auto& k : built.levels->PlantKinds()) kinds.push_back(k.get());
            trucks = &TruckTemplate::Register(TruckTemplate::Load(), kinds);
        }
        auto& root = scene->CreateGameObject("Ours");
        // The object stays inactive until the template has added all its parts, so none of them
        // wakes up in a half-built harvester.
        root.SetActive(false);
        HarvesterTemplate::Build(root, HarvesterTemplate::Load(), trucks, false);
        root.SetActive(true);
        auto& h = *root.GetComponent<HarvesterMachine>();
        h.Reset();
        h.SetSkin(skin);
        // Uses the field found in SetUp and its first spawn point, so the field must have at least
        // one.
        h.SetSpawnPoint(field->HarvesterSpawnDots().front().Get());
        h.Run();
        visuals.cameraController->SetMachine(&h);
        return h;
    }

    // Draws the scene as it stands without advancing time. Two calls in a row thus differ only by
    // what the test changed between them, and the device's stats afterwards describe this one
    // frame.
    engine::Image Frame() {
        device().Render(*scene, *target);
        engine::Image image;
        EXPECT_TRUE(device().ReadPixels(image));
        return image;
    }
    static void Keep(const engine::Image& image, const std::string& name) {
        // Pictures are written only when this variable names a directory, so an ordinary run
        // leaves no files.
        const char* dir = std::getenv("CROPLINE_CAPTURE_DIR");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name + ".png", error)) << error;
    }
    // Pixels passing `test` in a box around the picture's centre, `share` of each side.
    static int CountNearCentre(const engine::Image& image, float share,
                               const std::function<bool(std::array<std::uint8_t, 4>)>& test) {
        // A share of 0.3 on the 270 by 480 target gives a box of 81 by 144, or 11664 pixels.
        const int w = static_cast<int>(image.width * share), h = static_cast<int>(image.height * share);
        int n = 0;
        for (int y = (image.height - h) / 2; y < (image.height + h) / 2; ++y)
            for (int x = (image.width - w) / 2; x < (image.width + w) / 2; ++x)
                n += test(image.At(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Scene> scene;
    GameScene built;
    VisualScene visuals;
    std::unique_ptr<engine::RenderTarget> target;
    PlayField* field = nullptr;
    const engine::Prefab* trucks = nullptr;
};

// Blue has to be bright and also lead red and green clearly, so white and grey fail however bright
// they are: (40, 90, 180) passes, (200, 200, 200) does not. The bytes are widened to int before
// adding, so p[0] + 50 cannot wrap.
bool Bluish(std::array<std::uint8_t, 4> p) {
    return p[2] > 110 && p[2] > p[0] + 50 && p[2] > p[1] + 30;
}

TEST_F(RenderMatchTest, TheFollowedHarvesterShowsInItsSkinColourAtTheCentre) {
    HarvesterMachine& h = Spawn(Skin("classic_blue"));
    RunFor(0.5f);
    engine::Image shown = Frame();
    Keep(shown, "match_centre");
    const int blue = CountNearCentre(shown, 0.3f, Bluish);
    // The body covers a good part of the box; the field around it has no blue at all.
    EXPECT_GT(blue, 150);

    // Only the skin is hidden and no frame is run, so camera and field stay as they were. Nearly
    // all the blue must vanish with it, which shows that the pixels counted before came from the
    // harvester: of 400 fewer than 20 may remain.
    h.Skin()->SetActive(false);
    engine::Image hidden = Frame();
    EXPECT_LT(CountNearCentre(hidden, 0.3f, Bluish), blue / 20);
}

TEST_F(RenderMatchTest, QualityZeroRendersWithoutAShadowPass) {
    Spawn(Skin("classic_blue"));
    RunFor(0.3f);
    // The level is changed between two drawings of the same moment, so the differences in calls
    // and brightness come from the quality setting and not from movement.
    engine::Application::SetQualityLevel(1, true);
    engine::Image shadowed = Frame();
    EXPECT_TRUE(device().stats().shadowPass);
    EXPECT_GT(device().stats().shadowDrawCalls, 0);
    // Copied now, because the next Frame() replaces the stats.
    const int callsWithShadows = device().stats().drawCalls;

    engine::Application::SetQualityLevel(0, true);
    engine::Image flat = Frame();
    Keep(flat, "match_quality0");
    EXPECT_FALSE(device().stats().shadowPass);
    EXPECT_EQ(device().stats().shadowDrawCalls, 0);
    EXPECT_LT(device().stats().drawCalls, callsWithShadows);
    // Shadows darken the ground: the shadowed frame is the darker one.
    long sumShadowed = 0, sumFlat = 0;
    // Compares total brightness over all bytes of both pictures. With four bytes for each of the
    // 270 by 480 pixels the sum stays below 133 million, which fits even a 32-bit long.
    for (std::size_t i = 0; i < shadowed.pixels.size(); ++i) {
        sumShadowed += shadowed.pixels[i];
        sumFlat += flat.pixels[i];
    }
    EXPECT_LT(sumShadowed, sumFlat);
}

TEST_F(RenderMatchTest, AGatheredPlantIsNoLongerDrawn) {
    HarvesterMachine& h = Spawn(Skin("classic_blue"));
    // It gathers only what it is given, and the count below is of what the camera draws alone.
    h.Stop();
    h.m_Collider->SetEnabled(false);
    engine::Application::SetQualityLevel(0, true);
    // A plant far from the harvester, seen from just above it by a camera of our own.
    FieldPlants& plants = scene->FindObjectOfType<PlantBatches>()->Plants();
    HarvestResource* plant = nullptr;
    std::uint32_t index = 0;
    // Takes the first plant still shown that is more than 30 units from the harvester. The index
    // is declared outside the loop because the same plant is checked again after gathering.
    for (; index < plants.Count(); ++index)
        if (plants.IsShown(index) && engine::math::Distance(plants.Position(index), h.Position()) > 30) {
            plant = &plants.Resource(index);
            break;
        }
    ASSERT_NE(plant, nullptr);
    // The game's camera is switched off so that the picture and the instance count come from the
    // camera added here.
    visuals.camera->gameObject().SetActive(false);
    auto& look = scene->CreateGameObject("Look").AddComponent<engine::Camera>();
    look.fieldOfView = 20;
    // The small step back keeps the view from being exactly vertical, where the direction would be
    // parallel to the up axis and LookAt would have no definite roll.
    look.transform().SetPosition(plant->Position() + Vector3(0, 5, -0.01f));
    look.transform().LookAt(plant->Position());

    engine::Image before = Frame();
    // Kept before the next drawing overwrites it.
    const long instances = device().stats().instances;
    // Called directly, as the harvester is stopped with its collider off. This is then the one
    // plant that goes, and the count may fall by exactly one.
    h.Gather(*plant);
    RunFor(1.5f); // the gathering's particles settle and fade
    engine::Image after = Frame();
    Keep(before, "plant_before");
    Keep(after, "plant_after");
    EXPECT_FALSE(plants.IsShown(index));
    EXPECT_EQ(device().stats().instances, instances - 1);
    long changed = 0;
    // The middle three fifths of each side: 162 by 288, or 46656 pixels. More than a sixth of
    // them, 7776, must have changed.
    const int w = before.width * 3 / 5, hgt = before.height * 3 / 5;
    for (int y = (before.height - hgt) / 2; y < (before.height + hgt) / 2; ++y)
        for (int x = (before.width - w) / 2; x < (before.width + w) / 2; ++x) {
            auto a = before.At(x, y), b = after.At(x, y);
            // Adds up the differences of red, green and blue and counts the pixel when they exceed
            // 60 together. A change of 30 in each gives 90 and counts; slight shifts in shading do
            // not.
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
        }
    // The plant filled much of the view; what it covered now shows the soil.
    EXPECT_GT(changed, w * hgt / 6);
}

} // namespace
