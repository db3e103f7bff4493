#pragma once
// A scene fed one pointer reading a frame, for what reads the player's swipes: a 1000×2000 screen,
// so 125 px of full deflection on each axis, and short swipes of up to 0.25 s.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reactive/Dispatcher.h"
#include "game/framework/UpdateSystem.h"
#include "game/records/GameConfig.h"

namespace swipetest {

class SwipeTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.0625f; // sums exactly, so the duration boundary is hit exactly
    static inline const engine::Vector2 kStart{500, 1000};

    void SetUp() override {
        engine::FrameLoop::ResetClock();
        engine::Dispatcher::Reset();
        engine::Input::Reset();
        game::UpdateSystem::ResetForTests();
        game::UpdateSystem::Init();
        engine::Screen::width = 1000;
        engine::Screen::height = 2000;
        config.Controls.ShortSwipeDuration = 0.25f;
    }
    void TearDown() override {
        game::UpdateSystem::ResetForTests();
        engine::Dispatcher::Reset();
        engine::Input::Reset();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
    }

    void Frame(bool down, engine::Vector2 position) {
        engine::Input::FeedPointer(down, position);
        engine::FrameLoop::RunFrame(scene, kDt);
    }
    // Presses at kStart, holds at kStart + offset, releases after `frames` pressed frames.
    void Swipe(int frames, engine::Vector2 offset) {
        Frame(true, kStart);
        for (int i = 1; i < frames; ++i) Frame(true, kStart + offset);
        Frame(false, kStart + offset);
    }

    game::GameConfig config;
    engine::Scene scene;
};

} // namespace swipetest
