// The start-up prewarmer and the per-frame prewarmer.
#include <gtest/gtest.h>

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
#include "game/framework/PoolingPreWarmPerFrame.h"
#include "game/framework/PoolingPreWarmer.h"

using namespace engine;
using namespace game;

namespace {

struct Sheaf : PoolElement {
    using PoolElement::PoolElement;
};

struct PreWarmTemplates {
    Prefab sheaf{"Sheaf", [](GameObject& root) { root.AddComponent<Sheaf>(); }};
    // Uses the same element type as sheaf, so the tests tell the pools apart by prefab and not by
    // type.
    Prefab spark{"Spark", [](GameObject& root) { root.AddComponent<Sheaf>(); }};
};

class PoolingPreWarmTest : public pooltest::PoolingFixture<PreWarmTemplates> {
protected:
    // Gives 0 both for a prefab without a pool and for a pool with nothing idle; tests that need
    // the difference call FindPool themselves.
    int Available(GenericPooler& pooler, const Prefab& prefab) {
        GenericPool* pool = pooler.FindPool(prefab);
        return pool ? pool->AvailableElementsCount() : 0;
    }
};

} // namespace

TEST_F(PoolingPreWarmTest, DuplicateEntriesWarnOnceAndTheLaterCountDecides) {
    struct Case {
        int first, second;
    };
    // The lookup keeps the first count while Start ends at the last one: 3 then 6 looks up 3 and
    // leaves 6 idle, 6 then 2 looks up 6 and leaves 2.
    for (Case c : {Case{3, 6}, Case{6, 2}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // A new prefab for each round gives it a pool of its own, so copies from the round before
        // cannot affect the count.
        Prefab prefab("Bale", [](GameObject& root) { root.AddComponent<Sheaf>(); });
        LogCapture log;
        auto& preWarmer = scene.CreateGameObject("PreWarmer")
                              .AddComponent<PoolingPreWarmer>(
                                  std::vector<PoolData>{{&prefab, c.first, PoolType::GenericPooler},
                                                        {&sheaf, 1, PoolType::AutoPooler},
                                                        {&prefab, c.second, PoolType::GenericPooler}});
        EXPECT_EQ(PoolingExt::PoolPreWarmer(), &preWarmer);
        // The sheaf entry between the two shows that duplicates need not be neighbours. This is an
        // ASSERT because the next line reads the first log entry.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Lines()[0].text, "PoolerPreWarmer:: Duplicate of Bale. Only first one will be used");
        ASSERT_NE(preWarmer.Lookup(prefab), nullptr);
        EXPECT_EQ(preWarmer.Lookup(prefab)->NumberOfObjects, c.first);

        Frames(1); // Start
        EXPECT_EQ(Available(generic, prefab), c.second);
        // Removes this round's prewarmer before the next round expects its own to be the
        // registered one.
        scene.DestroyImmediate(preWarmer.gameObject());
    }
}

TEST_F(PoolingPreWarmTest, StartFillsEachPoolerAtThePrewarmPosition) {
    Prefab ignored("Ignored", [](GameObject& root) { root.AddComponent<Sheaf>(); });
    auto& preWarmer =
        scene.CreateGameObject("PreWarmer")
            .AddComponent<PoolingPreWarmer>(std::vector<PoolData>{{&sheaf, 4, PoolType::GenericPooler},
                                                                  {&spark, 2, PoolType::AutoPooler},
                                                                  {&ignored, 5, PoolType::None}});
    // Can still be set after construction because filling waits for Start, which runs in the first
    // frame.
    preWarmer.InitializeAtPos = {1, 2, 3};
    EXPECT_EQ(Available(generic, sheaf), 0); // nothing before Start
    Frames(1);
    EXPECT_EQ(Available(generic, sheaf), 4);
    EXPECT_EQ(Available(autoPooler, spark), 2);
    // Spark was listed for the auto pooler, so the generic one must not have a pool for it. An
    // entry of type None creates no pool in either.
    EXPECT_EQ(generic.FindPool(spark), nullptr);
    EXPECT_EQ(generic.FindPool(ignored), nullptr);
    EXPECT_EQ(autoPooler.FindPool(ignored), nullptr);
    for (auto* e : autoPooler.FindPool(spark)->AvailableElements) {
        EXPECT_TRUE(e->UsesAutoPool());
        EXPECT_FALSE(e->gameObject().activeSelf());
        EXPECT_NEAR(glm::distance(e->transform().position(), Vector3(1, 2, 3)), 0, 1e-4);
    }
    EXPECT_EQ(PoolingPreWarmer::Instance(), &preWarmer);
}

TEST_F(PoolingPreWarmTest, AddedEntriesPrewarmAtOnceAndReplaceTheTemplatesEntry) {
    auto& preWarmer = scene.CreateGameObject("PreWarmer")
                          .AddComponent<PoolingPreWarmer>(std::vector<PoolData>{
                              {&sheaf, 2, PoolType::GenericPooler}, {&sheaf, 3, PoolType::GenericPooler}});
    Frames(1);
    ASSERT_EQ(Available(generic, sheaf), 3);

    PoolingExt::AddEntryGeneric(sheaf, 5);
    // No frame runs between adding the entry and this check, so the filling must happen inside the
    // call. The count is a target, not an addition: 3 idle copies become 5, not 8.
    EXPECT_EQ(Available(generic, sheaf), 5);
    EXPECT_EQ(preWarmer.Lookup(sheaf)->NumberOfObjects, 5);
    ASSERT_EQ(preWarmer.CookObjects().size(), 2u);
    EXPECT_EQ(preWarmer.CookObjects()[0].NumberOfObjects, 5); // the first entry is replaced
    EXPECT_EQ(preWarmer.CookObjects()[1].NumberOfObjects, 3);

    // A template the list does not name joins the lookup only.
    PoolingExt::AddEntryAuto(spark, 2);
    EXPECT_EQ(Available(autoPooler, spark), 2);
    ASSERT_NE(preWarmer.Lookup(spark), nullptr);
    EXPECT_EQ(preWarmer.Lookup(spark)->PoolType, PoolType::AutoPooler);
    EXPECT_EQ(preWarmer.CookObjects().size(), 2u);
}

TEST_F(PoolingPreWarmTest, PerFrameWaitsForItsFramesAndTheFlagThenFillsInSteps) {
    // The last two arguments are the most objects made in one frame, 10, and the number of frames
    // to wait first, 3.
    auto& perFrame = scene.CreateGameObject("PerFrame")
                         .AddComponent<PoolingPreWarmPerFrame>(
                             std::vector<PoolData>{{&sheaf, 5, PoolType::GenericPooler},
                                                   {&spark, 4, PoolType::AutoPooler},
                                                   {&sheaf, 25, PoolType::GenericPooler}},
                             10, 3);
    perFrame.InitializeAtPos = {7, 7, 7};
    // Far more than the 3 frames to wait, so the flag alone can be holding the filling back.
    Frames(20);
    EXPECT_EQ(generic.GetTotalObjectCount(sheaf), 0); // the flag is off
    EXPECT_EQ(perFrame.ObjectToPreload().size(), 3u);

    PoolingExt::ShouldPreloadOverTime = true;
    std::vector<int> sheafCounts;
    bool fullButListed = false;
    // The limit of 60 frames ends the loop if the list never empties, and the check below then
    // fails instead of hanging.
    for (int frame = 0; frame < 60 && !perFrame.ObjectToPreload().empty(); ++frame) {
        Frames(1);
        int count = generic.GetTotalObjectCount(sheaf);
        // Records a count when it changes, so idle frames and those spent on spark leave no entry.
        // With a goal of 25 the steps are 10, 10 and 5.
        if (sheafCounts.empty() || sheafCounts.back() != count) sheafCounts.push_back(count);
        // An entry is dropped in the pass after the one that filled it.
        if (count == 25 && perFrame.ObjectToPreload().size() >= 2) fullButListed = true;
    }
    EXPECT_TRUE(perFrame.ObjectToPreload().empty());
    // At most _objectsPerFrame a frame; a later duplicate's count is the goal of both entries.
    EXPECT_EQ(sheafCounts, (std::vector<int>{10, 20, 25}));
    EXPECT_TRUE(fullButListed);
    EXPECT_EQ(autoPooler.GetTotalObjectCount(spark), 4);
    for (auto* e : autoPooler.FindPool(spark)->AvailableElements) EXPECT_TRUE(e->UsesAutoPool());
    for (auto* e : generic.FindPool(sheaf)->AvailableElements)
        EXPECT_NEAR(glm::distance(e->transform().position(), Vector3(7, 7, 7)), 0, 1e-4);
    Frames(2);
    // With the list empty the routine must finish by itself and not keep running every frame.
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Frame), 0u);
}

TEST_F(PoolingPreWarmTest, PerFrameSkipsItsFirstFrames) {
    PoolingExt::ShouldPreloadOverTime = true;
    scene.CreateGameObject("PerFrame")
        .AddComponent<PoolingPreWarmPerFrame>(std::vector<PoolData>{{&sheaf, 3, PoolType::GenericPooler}}, 10,
                                              5);
    Frames(5);
    EXPECT_EQ(generic.GetTotalObjectCount(sheaf), 0);
    // The sixth frame is the first one past the wait of 5. It makes all 3 copies at once because 3
    // is under the limit of 10.
    Frames(1);
    EXPECT_EQ(generic.GetTotalObjectCount(sheaf), 3);
}

TEST_F(PoolingPreWarmTest, PerFrameCountsIncludeElementsInUse) {
    // Takes one copy before the prewarmer exists. The goal of 3 counts it, so two more are made: 3
    // in total, 2 of them idle.
    auto* taken = PoolingExt::Pool<Sheaf>(sheaf);
    ASSERT_NE(taken, nullptr);
    PoolingExt::ShouldPreloadOverTime = true;
    auto& perFrame = scene.CreateGameObject("PerFrame")
                         .AddComponent<PoolingPreWarmPerFrame>(
                             std::vector<PoolData>{{&sheaf, 3, PoolType::GenericPooler}}, 10, 0);
    Frames(10);
    EXPECT_TRUE(perFrame.ObjectToPreload().empty());
    EXPECT_EQ(generic.GetTotalObjectCount(sheaf), 3);
    EXPECT_EQ(generic.FindPool(sheaf)->AvailableElementsCount(), 2);
}

TEST_F(PoolingPreWarmTest, AnEntryOfPoolTypeNoneIsAnArgumentError) {
    auto& perFrame =
        scene.CreateGameObject("PerFrame")
            .AddComponent<PoolingPreWarmPerFrame>(
                std::vector<PoolData>{{&spark, 2, PoolType::GenericPooler}, {&sheaf, 2, PoolType::None}}, 10,
                0);
    // Called directly, the error reaches the caller; inside the routine below it ends up in the
    // log instead.
    EXPECT_THROW(perFrame.TryToPreload({&sheaf, 2, PoolType::None}), std::invalid_argument);

    // In the routine it stops the preloading (the last entry is walked first).
    PoolingExt::ShouldPreloadOverTime = true;
    LogCapture log;
    Frames(10);
    EXPECT_TRUE(log.Contains("Pool type None for Sheaf"));
    // Spark stands first in the list but is walked after sheaf, so the error ends the routine
    // before any spark is made.
    EXPECT_EQ(generic.GetTotalObjectCount(spark), 0);
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Frame), 0u);
}

TEST_F(PoolingPreWarmTest, PerFrameRoutineEndsWithItsComponent) {
    auto& perFrame = scene.CreateGameObject("PerFrame")
                         .AddComponent<PoolingPreWarmPerFrame>(
                             std::vector<PoolData>{{&sheaf, 3, PoolType::GenericPooler}}, 10, 0);
    Frames(2);
    // The flag is still off, so the routine is alive and waiting when its component is destroyed.
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Frame), 1u);
    scene.DestroyImmediate(perFrame.gameObject());
    // Switched on after the component is gone: a routine that had survived would now start filling
    // the pool.
    PoolingExt::ShouldPreloadOverTime = true;
    Frames(3);
    EXPECT_EQ(Dispatcher::RoutineCount(Phase::Frame), 0u);
    EXPECT_EQ(generic.GetTotalObjectCount(sheaf), 0);
}
