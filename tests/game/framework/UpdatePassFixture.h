#pragma once
// A scene whose components run on the update system alone, on an engine clock the test moves.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/framework/UpdateSystem.h"

namespace updatetest {

class UpdatePassTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::UpdateSystem::ResetForTests();
        engine::Time::Reset();
    }
    void TearDown() override { game::UpdateSystem::ResetForTests(); }
    // `n` frames of `dt`: each moves the engine clock on, then runs one pass of the update loop.
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) {
            engine::Time::frameDeltaTime = dt;
            engine::Time::time += dt;
            game::UpdateSystem::UpdatePass();
        }
    }

    engine::Scene scene;
};

} // namespace updatetest
