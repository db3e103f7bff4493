/*
 * Tests how MusicPlayer moves from track to track as scenes load. Each track is a sine of its own
 * frequency, and a sine crosses zero twice a cycle, so the crossing rate of the rendered mix tells
 * which one is heard. Play advances the clock frame by frame and ticks the current MusicPlayer
 * instance; volume and track are read in between.
 */
#include <gtest/gtest.h>

#include "SoundTestWorld.h"

using namespace game;
using audiotest::Sine;

namespace {

class MusicPlayerTest : public ::testing::Test, public audiotest::SoundWorld {
protected:
    MusicPlayerTest() {
        MusicSettings settings;
        settings.TrackFadeoutTime = 1;
        // The second MainMenu entry is a decoy: if it won, the mix would show about 1800 crossings
        // a second instead of 440.
        settings.MusicSceneList = {
            {"MainMenu", menu}, {"Match", match}, {"MainMenu", Event({Sine(900, 1)}, true)}};
        music = &scene->CreateGameObject("Music").AddComponent<MusicPlayer>(std::move(settings));
        // The player shares these event objects, so volumes set after the settings were moved in
        // still reach it. Equal bounds leave no range to draw from.
        menu->Volume = {0.8f, 0.8f, 0, 1};
        match->Volume = {0.6f, 0.6f, 0, 1};
    }
    std::shared_ptr<SimpleAudioEvent> menu = Event({Sine(220, 5)}, true);
    std::shared_ptr<SimpleAudioEvent> match = Event({Sine(440, 5)}, true);
    MusicPlayer* music = nullptr;
};

TEST_F(MusicPlayerTest, ScenesCrossFadeOverTheFadeTimeAndTheFirstEntryOfAnIdWins) {
    music->OnSceneLoaded("MainMenu");
    Play(0.2f);
    EXPECT_EQ(music->CurrentlyPlaying, menu.get());
    EXPECT_NEAR(music->Volume(), 0.8f * 0.2f, 0.04f); // fading in from the first frame
    Play(1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_NEAR(Play(0.3f).CrossingRate(), 440, 15);

    music->OnSceneLoaded("Match");
    // The old track stays current until it has faded out, and only then does the new one start.
    Play(0.6f);
    EXPECT_EQ(music->CurrentlyPlaying, menu.get());
    EXPECT_NEAR(music->Volume(), 0.8f * 0.45f, 0.07f); // half-way out
    Play(0.6f);
    EXPECT_EQ(music->CurrentlyPlaying, match.get());
    Play(1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
    EXPECT_NEAR(Play(0.3f).CrossingRate(), 880, 20);

    // The same scene again changes nothing.
    music->OnSceneLoaded("Match");
    Play(0.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
}

TEST_F(MusicPlayerTest, ASceneWithoutMusicFadesTheTrackOutOverTheFadeTime) {
    music->OnSceneLoaded("MainMenu");
    Play(1.5f);
    music->OnSceneLoaded("GameOver");
    Play(0.5f);
    EXPECT_NEAR(music->Volume(), 0.8f * 0.5f, 0.05f);
    Play(0.55f);
    EXPECT_EQ(music->CurrentlyPlaying, nullptr);
    EXPECT_FLOAT_EQ(music->Volume(), 0);
    EXPECT_LT(Play(0.2f).Rms(), 1e-4f);
}

TEST_F(MusicPlayerTest, TheSavedMusicSwitchMutesItAndATrackStillBeingMadeIsWaitedFor) {
    GameData::data.isMusicOn = false;
    music->OnSceneLoaded("MainMenu");
    Play(1.5f);
    // Muting leaves the track current, so it can be heard again without a new scene load.
    EXPECT_EQ(music->CurrentlyPlaying, menu.get());
    EXPECT_LT(Play(0.2f).Rms(), 1e-4f);
    GameData::data.isMusicOn = true;

    // A track whose clip is still queued for the synthesizer starts once it is made.
    auto made = AudioLibrary::Parse(R"({"Clips": "button_click", "IsLooping": true})", "queued.json");
    ASSERT_TRUE(AudioLibrary::IsPending(*made));
    music->Settings.MusicSceneList.clear();
    MusicSettings settings =
        MusicSettings::Parse(R"({"TrackFadeoutTime": 0.2, "MusicSceneList": []})", "m.json");
    settings.MusicSceneList.push_back({"Queued", made});
    auto& other = scene->CreateGameObject("Music2").AddComponent<MusicPlayer>(std::move(settings));
    other.OnSceneLoaded("Queued");
    for (int i = 0; i < 30; ++i) other.Tick();
    EXPECT_EQ(other.CurrentlyPlaying, nullptr);
    // Makes the queued clip at once, so the test does not depend on how synthesis is spread over
    // frames.
    AudioLibrary::FinishPending();
    EXPECT_FALSE(AudioLibrary::IsPending(*made));
    for (int i = 0; i < 30; ++i) {
        Step(1.0f / 60);
        // Step ticks only the player that Instance returns, so this one is ticked by hand as well.
        other.Tick();
    }
    EXPECT_EQ(other.CurrentlyPlaying, made.get());
}

} // namespace
