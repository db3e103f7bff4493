/*
 * Exercises pooled skin objects in a small real scene: reels, see-through and locked looks, the
 * accessory and the engine animation. The fixture sets up the update system, an active scene, a
 * pooler and the registered templates, in that order, and Take then draws a skin from the pool and
 * attaches it to a holder. Frames moves time on for tweens and rotation. Much of the state lives
 * in process-wide statics, so it is reset both before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/content/SkinModels.h"
#include "game/field/TemplateRegistry.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/ShaderConst.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/EngineAnimation.h"
#include "game/harvester/HarvesterReel.h"
#include "game/skins/SkinAccessory.h"
#include "game/skins/SkinObject.h"

using namespace game;
using engine::Vector3;

namespace {

// These are statics that outlive a fixture. Clearing them on both sides means a test neither
// inherits clock, tweens, pools or templates nor leaves its own behind.
void ResetProcessState() {
    engine::FrameLoop::ResetClock();
    engine::Dispatcher::Reset();
    engine::Tween::Reset();
    UpdateSystem::ResetForTests();
    PoolingExt::ResetForTests();
    TemplateRegistry::Clear();
}

// Skin objects taken from the pool, as the game's content code builds them.
class SkinObjectTest : public ::testing::Test {
protected:
    // Take dereferences what the registry finds and draws from the pool, so both the pooler and
    // the templates have to be in place before a test body runs.
    SkinObjectTest() {
        ResetProcessState();
        UpdateSystem::Init();
        scene = std::make_unique<engine::Scene>("Skins");
        engine::Scene::SetActive(scene.get());
        scene->CreateGameObject("Pools").AddComponent<GenericPooler>();
        SkinModels::RegisterAll();
        holder = &scene->CreateGameObject("Harvester").transform();
    }
    ~SkinObjectTest() override {
        // The scene goes first, so its components are destroyed while the pools and the update
        // system they used still hold their state. The statics are cleared after that.
        scene.reset();
        engine::Scene::SetActive(nullptr);
        ResetProcessState();
        engine::Physics::Reset();
    }

    // The style must be registered, since the lookup result is dereferenced unchecked. After
    // Decommission a later Take of the same style may return the very same object, so an old
    // reference then means the new skin.
    SkinObject& Take(std::string_view style = SkinModels::kFarm) {
        SkinObject* skin = PoolingExt::Pool<SkinObject>(*TemplateRegistry::Find(style));
        skin->AttachTo(*holder);
        return *skin;
    }
    // Steps are a sixtieth of a second: Frames(60) is one second and Frames(10) about 0.17 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(*scene, 1.0f / 60);
    }
    static engine::MaterialPropertyBlock Block(engine::Color color, float alpha) {
        engine::MaterialPropertyBlock b;
        b.SetColor(ShaderConst::Color(), color);
        b.SetFloat(ShaderConst::Alpha(), alpha);
        return b;
    }
    // Looks at the reel root's own active flag, so the count does not depend on whether the skin
    // or its parents are active.
    static int ShownReels(const SkinObject& skin) {
        int shown = 0;
        for (auto& reel : skin._reels) shown += reel->Root()->activeSelf() ? 1 : 0;
        return shown;
    }

    std::unique_ptr<engine::Scene> scene;
    engine::Transform* holder = nullptr;
};

TEST_F(SkinObjectTest, EveryStyleCarriesFourReelsThatGrowWiderAndAnAnchorBehind) {
    for (std::string_view style : SkinModels::Styles()) {
        SCOPED_TRACE(std::string(style));
        SkinObject& skin = Take(style);
        ASSERT_EQ(skin._reels.size(), 4u);
        ASSERT_NE(skin.TrailAnchor(), nullptr);
        EXPECT_LT(skin.TrailAnchor()->localPosition().z, -1.5f);
        EXPECT_EQ(ShownReels(skin), 0);
        // Starting from 0 makes the first reel need a positive width; after that each must be
        // strictly wider than the one before.
        float last = 0;
        for (auto& reel : skin._reels) {
            // No reel is shown yet, so the search has to include inactive objects, which the true
            // argument asks for.
            const float width = reel->Root()->GetComponentInChildren<engine::BoxCollider>(true)->size().x;
            EXPECT_GT(width, last);
            last = width;
        }
        skin.Decommission();
    }
}

// One skin goes through the cases in order, so each starts from the state the last one left. The
// reel is level - 1 held within 0..3: level 2 gives reel 1, -3 gives 0 and 9 gives 3. A forced
// change to level 4 swaps the reel at full size, while going from 4 to 9 stays on reel 3 and still
// grows.
TEST_F(SkinObjectTest, TheLevelPicksTheReelClampedToTheListAndOnlyALevelUpGrowsIt) {
    struct Case {
        int level;
        bool force;
        int reel;
        bool grows;
    };
    const Case cases[] = {{0, true, 0, false}, {-3, false, 0, false}, {1, false, 0, false},
                          {2, false, 1, true}, {4, true, 3, false},   {9, false, 3, true}};
    SkinObject& skin = Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        skin.SetReel(c.level, c.force);
        HarvesterReel* reel = skin._reels[static_cast<std::size_t>(c.reel)].Get();
        EXPECT_EQ(skin.CurrentReel(), reel);
        EXPECT_EQ(ShownReels(skin), 1);
        EXPECT_TRUE(reel->Root()->activeSelf());
        // Read before any frame has run, so a growing reel is caught at its small starting size.
        const Vector3 scale = reel->Root()->transform().localScale();
        if (c.grows)
            EXPECT_LT(scale.x, 0.5f); // snapped small, growing
        else
            EXPECT_FLOAT_EQ(scale.x, 1);
    }
    // The last case left its reel growing; one second is enough for it to reach full size.
    Frames(60);
    EXPECT_NEAR(skin.CurrentReel()->Root()->transform().localScale().x, 1, 1e-4f);
}

TEST_F(SkinObjectTest, AStartedReelCutsAndSpinsAStoppedOneNeitherAndAFixedOneOnlyCuts) {
    SkinObject& skin = Take();
    skin.SetReel(1, true);
    HarvesterReel& reel = *skin.CurrentReel();
    // The box collider is what tells cutting from not cutting here: it is enabled while the reel
    // runs and disabled once stopped.
    auto* cutter = reel.Root()->GetComponentInChildren<engine::BoxCollider>(true);
    EXPECT_TRUE(cutter->enabled());
    Frames(10);
    EXPECT_GT(reel.Angle(), 0);

    skin.StopCurrentReel(false);
    const float stopped = reel.Angle();
    Frames(10);
    EXPECT_FALSE(cutter->enabled());
    EXPECT_TRUE(reel.Root()->activeSelf()); // stopped but not hidden
    EXPECT_FLOAT_EQ(reel.Angle(), stopped);

    // Rotation and cutting are separate switches. With rotation barred, StartReel turns the
    // collider back on while the angle stays where it stopped.
    reel.SetCanRotate(false);
    reel.StartReel();
    Frames(10);
    EXPECT_TRUE(cutter->enabled());
    EXPECT_FLOAT_EQ(reel.Angle(), stopped);
}

TEST_F(SkinObjectTest, SeeThroughWhileBlinkingSwitchesOnceAndBackAndNeutralPartsKeepTheirColour) {
    SkinObject& skin = Take();
    const engine::Color red{0.9f, 0.1f, 0.1f, 1};
    // The two lists are treated differently: both swap materials and receive the alpha, but only
    // the first takes the skin's colour.
    engine::MeshRenderer* body = skin._renderers.front().Get();
    engine::MeshRenderer* tyres = skin._neutralRenderers.back().Get();

    skin.SetAlpha(Block(red, 0.5f), 0.5f);
    EXPECT_TRUE(skin.TransparentLookApplied());
    EXPECT_EQ(body->material(), SkinModels::TransparentMaterial());
    EXPECT_EQ(tyres->material(), SkinModels::TransparentMaterial());
    // Another half-alpha frame changes the block, not the materials.
    body->SetMaterial(nullptr);
    // The null material is a marker: had this call assigned materials again, it would have been
    // overwritten.
    skin.SetAlpha(Block(red, 0.5f), 0.5f);
    EXPECT_EQ(body->material(), nullptr);
    body->SetMaterial(SkinModels::TransparentMaterial());

    skin.SetAlpha(Block(red, 1), 1);
    EXPECT_TRUE(skin.DefaultLookApplied());
    EXPECT_FALSE(skin.TransparentLookApplied());
    EXPECT_EQ(body->material(), SkinModels::DefaultMaterial());
    EXPECT_EQ(body->propertyBlock().GetColor(ShaderConst::Color()), red);
    EXPECT_FALSE(tyres->propertyBlock().HasProperty(ShaderConst::Color()));
    // The fallback of -1 tells an alpha that was never set from one set to 1.
    EXPECT_FLOAT_EQ(tyres->propertyBlock().GetFloat(ShaderConst::Alpha(), -1), 1);
}

TEST_F(SkinObjectTest, ALockedSkinComesBackFromThePoolWithTheDefaultLookAndAFreshAccessory) {
    SkinObject& skin = Take(SkinModels::kFarm);
    ASSERT_NE(skin.GetSkinAccessory(), nullptr);
    SkinAccessory* accessory = skin.GetSkinAccessory();
    EXPECT_TRUE(accessory->transform().IsChildOf(skin.transform()));
    skin.SetRenderersToLocked(SkinModels::LockedMaterial());
    EXPECT_TRUE(skin.LockedLookApplied());
    EXPECT_EQ(accessory->Renderers().front()->material(), SkinModels::LockedMaterial());
    // A second locked look is not applied over the first.
    skin._renderers.front()->SetMaterial(nullptr);
    skin.SetRenderersToLocked(SkinModels::LockedMaterial());
    EXPECT_EQ(skin._renderers.front()->material(), nullptr);

    // Giving the skin back switches off its accessory too. The next Take must return the same
    // object, which proves the looks below were reset and not merely fresh.
    skin.Decommission();
    EXPECT_FALSE(skin.gameObject().activeSelf());
    EXPECT_FALSE(accessory->gameObject().activeSelf());
    SkinObject& again = Take(SkinModels::kFarm);
    EXPECT_EQ(&again, &skin);
    EXPECT_TRUE(again.DefaultLookApplied());
    EXPECT_EQ(again._renderers.front()->material(), SkinModels::DefaultMaterial());
    // The accessory is fetched anew, since it need not be the one held before the skin went back.
    ASSERT_NE(again.GetSkinAccessory(), nullptr);
    EXPECT_EQ(again.GetSkinAccessory()->Renderers().front()->material(), SkinModels::DefaultMaterial());
}

TEST_F(SkinObjectTest, TheEngineBobsOnItsCurveAndWithoutATargetNeverStarts) {
    SkinObject& skin = Take(SkinModels::kClassic);
    EngineAnimation& bob = *skin._engineAnimation;
    const float rest = bob._initialLocalPos.y;
    // With a straight curve, period 1 and power 0.5, the height above rest is half the time run:
    // 0.25 s gives 0.125 and 0.5 s gives 0.25.
    bob._yPos = AnimationCurve::Linear(0, 0, 1, 1);
    bob._period = 1;
    bob._power = 0.5f;
    skin.StartEngine();
    engine::FrameLoop::RunFrame(*scene, 0.25f);
    EXPECT_NEAR(bob.Target()->localPosition().y, rest + 0.125f, 1e-4f);
    engine::FrameLoop::RunFrame(*scene, 0.25f);
    EXPECT_NEAR(bob.Target()->localPosition().y, rest + 0.25f, 1e-4f);
    skin.StopEngine();
    engine::FrameLoop::RunFrame(*scene, 0.25f);
    // Stopping freezes the part at its current height; it does not return to rest.
    EXPECT_NEAR(bob.Target()->localPosition().y, rest + 0.25f, 1e-4f);

    // This animation has no target. Neither a direct start nor switching its object off and on may
    // set it playing or enter it in the update list.
    auto& loose = scene->CreateGameObject("Loose").AddComponent<EngineAnimation>();
    loose.StartAnim();
    EXPECT_FALSE(loose.IsPlaying());
    loose.gameObject().SetActive(false);
    loose.gameObject().SetActive(true);
    EXPECT_FALSE(loose.IsPlaying());
    EXPECT_FALSE(UpdateSystem::Updatables().Contains(&loose));
}

} // namespace
