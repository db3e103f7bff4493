/*
 * Exercises four presentation helpers: a material swap chosen by the GPU's name, a particle effect
 * that reports when it can be reused, and two samplers that blend between keys. The first two run
 * as components in a scene and lean on static state, the last device name checked and the update
 * system, so their tests reset it or put it back. Their components are added to inactive objects,
 * given their fields and only then activated, so activation finds them filled. The sampler tests
 * are plain value checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/AnimationCurve.h"
#include "game/framework/UpdateSystem.h"
#include "game/presentation/GPUMaterialChanger.h"
#include "game/presentation/ParticleGradientPreset.h"
#include "game/presentation/ParticleObject.h"

using namespace game;

namespace {

TEST(GPUMaterialChangerTest, OnlyTheMali400SeriesGetsTheFallbackMaterial) {
    struct Case {
        const char* device;
        bool swapped;
    };
    const Case cases[] = {{"Mali-400 MP", true}, {"Mali-450 MP", true},      {"Mali-G76", false},
                          {"Mali-T880", false},  {"Adreno (TM) 640", false}, {"", false}};
    engine::Scene scene("Gpu");
    auto original = engine::Material::Create(engine::ShaderKind::LitOpaque);
    auto other = engine::Material::Create(engine::ShaderKind::LitOpaque);
    auto fallback = engine::Material::Create(engine::ShaderKind::Unlit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The check is static and its answer is used by changers activated later, so it has to run
        // before SetActive(true) below.
        GPUMaterialChanger::CheckMali(c.device);
        auto& object = scene.CreateGameObject("Renderer");
        object.SetActive(false);
        auto& renderer = object.AddComponent<engine::MeshRenderer>(engine::Mesh::Cube(), original);
        renderer.SetMaterials({original, other});
        auto& changer = object.AddComponent<GPUMaterialChanger>();
        changer._rend = &renderer;
        // Only slot 1 may change. Slot 0 is checked in both outcomes to show that the rest of the
        // material list is kept.
        changer._matIndex = 1;
        changer._newMat = fallback;
        object.SetActive(true);
        EXPECT_EQ(renderer.materials()[0], original);
        EXPECT_EQ(renderer.materials()[1], c.swapped ? fallback : other);
    }
    // The answer outlives this test. An empty name counts as no match, as the last case shows, so
    // later tests start without a swap.
    GPUMaterialChanger::CheckMali("");
}

class ParticleObjectTest : public ::testing::Test {
protected:
    ParticleObjectTest() {
        UpdateSystem::ResetForTests();
        auto& root = scene.CreateGameObject("Effect");
        root.SetActive(false);
        effect = &root.AddComponent<ParticleObject>();
        for (int i = 0; i < 2; ++i) {
            auto& child = scene.CreateGameObject("System", &root.transform());
            auto& ps = child.AddComponent<engine::ParticleSystem>();
            // Run(1) lasts twice this half second, so particles emitted before it have died when
            // it ends.
            ps.startLifetime = {0.5f, 0.5f};
            ps.rateOverTime = 20;
            systems[i] = &ps;
            effect->_ps.emplace_back(&ps);
        }
        // What ResetEmissionStates restores, by system index: the first system stays off and the
        // second plays.
        effect->_emissionStates = {false, true};
        root.SetActive(true);
    }
    void Run(float seconds) {
        // The cast drops any part of a frame: 1 second gives 60 steps of 1/60.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine::FrameLoop::RunFrame(scene, 1.0f / 60);
    }

    engine::Scene scene{"Particles"};
    ParticleObject* effect = nullptr;
    engine::ParticleSystem* systems[2] = {};
};

TEST_F(ParticleObjectTest, IsAvailableOnlyOnceNoSystemEmitsOrHasParticlesLeft) {
    effect->DelayedDecommission();
    EXPECT_TRUE(effect->IsAvailable()); // emission off and nothing alive: done at once

    effect->ResetEmissionStates();
    EXPECT_FALSE(systems[0]->isPlaying());
    EXPECT_TRUE(systems[1]->isPlaying());
    EXPECT_FALSE(effect->IsAvailable());

    // The burst of 5 reaches systems[0] although its own emission is off. The position is given to
    // the effect, and its child system is found there too.
    effect->Emit(engine::Vector3(3, 0, 4), engine::Vector3(0), false, 5);
    EXPECT_EQ(systems[0]->particleCount(), 5);
    EXPECT_EQ(systems[0]->transform().position(), engine::Vector3(3, 0, 4));
    effect->DelayedDecommission();
    EXPECT_FALSE(effect->IsAvailable()); // particles still flying
    Run(1);
    EXPECT_TRUE(effect->IsAvailable());
}

TEST(ParticleGradientPresetTest, KeysAreEvenlySpacedFromFirstToLast) {
    ParticleGradientPreset preset({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}});
    EXPECT_EQ(preset.Evaluate(0), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(preset.Evaluate(0.5f), (engine::Color{0, 1, 0, 1}));
    // Three keys sit at 0, 0.5 and 1. 0.25 is halfway from red to green, so both channels read
    // 0.5.
    const engine::Color quarter = preset.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(quarter.r, 0.5f);
    EXPECT_FLOAT_EQ(quarter.g, 0.5f);
    // Past the last key the last colour holds, and a preset without keys gives opaque white.
    EXPECT_EQ(preset.Evaluate(2), (engine::Color{0, 0, 1, 0}));
    EXPECT_EQ(ParticleGradientPreset().Evaluate(0.7f), (engine::Color{1, 1, 1, 1}));
}

TEST(AnimationCurveTest, HoldsItsEndsAndBlendsBetweenKeys) {
    // The keys are given out of order on purpose. Sorted by time, 0.5 lies halfway from 0 to 10
    // and gives 5, and 1.5 lies halfway from 10 to 40 and gives 25.
    const AnimationCurve curve({{1, 10}, {0, 0}, {2, 40}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 25);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 40);
    // With easing the curve starts slower than a straight line, so it is below 0.25 at a quarter,
    // yet it still crosses the middle at 0.5.
    const AnimationCurve eased({{0, 0}, {1, 1}}, true);
    EXPECT_LT(eased.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(eased.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

} // namespace
