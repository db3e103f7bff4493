/*
 * Runs the complete game scene headless and checks the haptic pulses, engine sound and music that
 * come out of it. The fixture clears process-wide state, installs a recording haptics backend and
 * only then builds the scene, so that nothing from an earlier test is picked up. Tests act through
 * the GameManager and let FrameLoop run at 60 frames a second before looking at the result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/content/SoundScene.h"
#include "game/flow/GameManager.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/MusicPlayer.h"
#include "game/presentation/audio/VibroWrapper.h"
#include "game/progress/GameData.h"

using namespace game;
using engine::HapticPulse;

namespace {

// The whole game scene, headless, with the haptics recorded.
class SoundSceneTest : public ::testing::Test {
protected:
    SoundSceneTest() {
        engine::Log::SetConsoleSink(false);
        // The flag is global: it has to be set before the scene is built, and the destructor
        // clears it for the tests that follow.
        engine::Application::isHeadless = true;
        ProcessState::Reset(3);
        GameData::Create();
        UpdateSystem::Init();
        AudioLibrary::Clear();
        engine::AudioDevice::Close();
        engine::Haptics::SetBackend(haptics);
        built = GameScene::Build(*scene);
    }
    ~SoundSceneTest() override {
        // The scene goes first, while the backend, the device and the library that it was built on
        // are still in place.
        scene.reset();
        engine::Haptics::SetBackend(nullptr);
        engine::AudioDevice::Close();
        AudioLibrary::Clear();
        engine::Application::isHeadless = false;
        ProcessState::Reset(3);
    }
    void RunFor(float seconds) {
        // The time is cut to whole frames: 2.5 s runs 150 of them.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine::FrameLoop::RunFrame(*scene, 1.0f / 60);
    }

    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("Game");
    GameScene built;
};

TEST_F(SoundSceneTest, TheGameManagersPulsesReachTheHapticsAsTheVibrationSwitchAllows) {
    ASSERT_TRUE(built.manager->services.playHaptic);
    built.manager->services.playHaptic(VibroTypes::HeavyImpact);
    built.manager->services.playHaptic(VibroTypes{0}); // a record that chose no kind
    EXPECT_EQ(haptics->pulses, std::vector<HapticPulse>{HapticPulse::HeavyImpact});

    // Failure feels like a warning.
    haptics->pulses.clear();
    VibroWrapper::Vibrate(VibroTypes::Failure);
    VibroWrapper::Vibrate(VibroTypes::Warning);
    EXPECT_EQ(haptics->pulses, (std::vector<HapticPulse>{HapticPulse::Warning, HapticPulse::Warning}));

    haptics->pulses.clear();
    GameData::SetIsVibroOn(false);
    // Kinds are swept by number, so that those the test does not name are covered too, along with
    // a negative value.
    for (int t = -1; t <= 7; ++t) VibroWrapper::Vibrate(static_cast<VibroTypes>(t));
    EXPECT_TRUE(haptics->pulses.empty());
}

TEST_F(SoundSceneTest, HeadlessTheMatchRunsOnTheNullDeviceWithItsEngineAndMusicAndNoSynthesis) {
    EXPECT_EQ(engine::AudioDevice::Current(), engine::AudioOutput::Null);
    RunFor(0.2f);
    MusicPlayer* music = MusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->CurrentlyPlaying, music->Settings.TrackFor("MainMenu"));

    built.manager->StartGame();
    // The wait has to cover both the start of the match and the change from the menu track to the
    // match track.
    RunFor(2.5f);
    ASSERT_TRUE(GameManager::MatchRunning());
    EXPECT_EQ(music->CurrentlyPlaying, music->Settings.TrackFor("Match"));
    engine::GameObject* engineAudio = nullptr;
    // Only direct children of the player are searched, so the node must hang right below it.
    for (engine::Transform* child : built.player->transform().children())
        if (child->gameObject().name() == "EngineAudio") engineAudio = &child->gameObject();
    ASSERT_NE(engineAudio, nullptr);
    AudioObject* hum = engineAudio->GetComponent<AudioObject>();
    EXPECT_TRUE(hum->UpdateRunning);
    EXPECT_TRUE(hum->MimicSource()->isPlaying());
    EXPECT_NEAR(hum->Pitch(), 1.0f, 0.1f); // driving freely at its speed
    EXPECT_EQ(AudioLibrary::SynthMilliseconds(), 0);

    built.manager->ForceTimeout();
    // Long enough for the timeout to end the match and for the music to fade away.
    RunFor(1.5f);
    EXPECT_EQ(AudioObject::TimeScale, 0);
    EXPECT_EQ(music->CurrentlyPlaying, nullptr); // the game over has no music: it faded out
}

} // namespace
