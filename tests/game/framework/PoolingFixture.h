#pragma once
// A scene with a generic and an auto pooler, on the pooling statics reset before and after.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "game/framework/AutoPooler.h"
#include "game/framework/GenericPooler.h"
#include "game/framework/PoolingExt.h"

namespace pooltest {

// Runs before the poolers are made, so their registration survives.
struct CleanStatics {
    CleanStatics() {
        engine::Log::SetConsoleSink(false);
        game::PoolingExt::ResetForTests();
        engine::Dispatcher::Reset();
        engine::FrameLoop::ResetClock();
    }
    ~CleanStatics() {
        engine::Dispatcher::Reset();
        game::PoolingExt::ResetForTests();
    }
};

// `Templates` holds a test's prefabs: made after the statics are reset and before the scene, and
// gone only once the scene and its pools are.
template <class Templates>
class PoolingFixture : public ::testing::Test, protected CleanStatics, protected Templates {
protected:
    engine::Scene scene;
    game::GenericPooler& generic = scene.CreateGameObject("Pools").AddComponent<game::GenericPooler>();
    game::AutoPooler& autoPooler = scene.CreateGameObject("AutoPools").AddComponent<game::AutoPooler>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(scene, engine::Time::fixedDeltaTime);
    }
};

} // namespace pooltest
