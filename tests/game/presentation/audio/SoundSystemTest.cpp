/*
 * Tests the path from a Hub signal through SoundSystem to a pooled AudioObject and into the mix.
 * Every effect gets a sine of its own frequency. Tests either inspect the running players, for
 * their event, parent and time scale flag, or render the loopback output and count zero crossings,
 * two for each cycle. The fixture fills in the effects and the camera and then runs the pending
 * starts, all before a test fires its first signal. Later tests use the pool directly, for clip
 * choice, fitting and reuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "SoundTestWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/HarvesterVisibility.h"
#include "game/presentation/VisibilitySystem.h"
#include "game/presentation/audio/AudioEventExt.h"
#include "game/presentation/audio/ButtonClickSFX.h"
#include "game/presentation/audio/SoundSystem.h"
#include "game/records/Hub.h"
#include "game/records/PlantData.h"

using namespace game;
using audiotest::Sine;

namespace {

class SoundSystemTest : public ::testing::Test, public audiotest::SoundWorld {
protected:
    SoundSystemTest() {
        auto& object = scene->CreateGameObject("SoundSystem");
        sound = &object.AddComponent<SoundSystem>();
        auto& fx = sound->_sfxSettings;
        // Each effect a tone of its own, so the mix tells which one sounds.
        fx.ButtonClick = Event({Sine(1000, 2)});
        fx.HarvesterExplosion = Event({Sine(200, 2)});
        fx.PlantFliedSFX = Event({Sine(1100, 2)});
        fx.PlayLevelUp = Event({Sine(300, 3)});
        fx.GameOverPopup = Event({Sine(400, 2)});
        fx.UnlockedLevel = Event({Sine(500, 2)});
        fx.SheafCollected = Event({Sine(600, 2)});
        fx.HarvesterFell = Event({Sine(700, 2)});
        fx.GiftOpen = Event({Sine(800, 2)});
        camera = &scene->CreateGameObject("Camera").transform();
        sound->_cameraTrm = camera;
        // Runs the pending start of SoundSystem without moving the clock. It comes last so that
        // the component starts with its effects and camera already assigned.
        Step(0);
    }

    HarvesterMachine& Harvester(bool player) {
        auto& h = scene->CreateGameObject(player ? "Player" : "Bot").AddComponent<HarvesterMachine>();
        h.m_IsPlayer = player;
        return h;
    }
    // The players sounding now, newest last.
    std::vector<AudioObject*> Sounding() const {
        // The result is a copy, so a list taken earlier stays as it was when more sounds start or
        // stop.
        std::vector<AudioObject*> out;
        for (AudioObject* p : AudioObject::Running()) out.push_back(p);
        return out;
    }

    SoundSystem* sound = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(SoundSystemTest, EachSignalPlaysItsEffectWhereAndHowTheTableSays) {
    HarvesterMachine& player = Harvester(true);
    player.transform().SetPosition({5, 0, 5});
    auto& fx = sound->_sfxSettings;
    // `parent` is the node that the player must hang on. Null marks a positional sound, which only
    // must not hang on the camera.
    struct Case {
        const char* signal;
        std::function<void()> fire;
        AudioEventRef event;
        bool ignoresTimeScale;
        engine::Transform* parent;
    };
    const Case cases[] = {
        {"PlayBtnClick", [] { Hub::PlayBtnClick.Fire(); }, fx.ButtonClick, true, camera},
        {"PlantFlied", [] { Hub::PlantFlied.Fire(); }, fx.PlantFliedSFX, true, camera},
        {"PlayerLevelUp", [&] { Hub::PlayerLevelUp.Fire(&player); }, fx.PlayLevelUp, false,
         &player.transform()},
        {"GameOverPopupShown", [] { Hub::GameOverPopupShown.Fire(); }, fx.GameOverPopup, true, camera},
        {"LevelUnlocked", [] { Hub::LevelUnlocked.Fire(nullptr); }, fx.UnlockedLevel, true, camera},
        {"SheafCollected",
         [&] {
             Hub::SheafCollected.Fire(&player, {3, 0, 4});
         },
         fx.SheafCollected, false, nullptr},
        {"HarvesterTransitionComplete", [] { Hub::HarvesterTransitionComplete.Fire(); }, fx.HarvesterFell,
         true, camera},
        {"GiftOpen", [] { Hub::GiftOpen.Fire(nullptr, nullptr); }, fx.GiftOpen, true, camera},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        // No time passes within the loop, so the earlier effects are still sounding and each
        // signal must add exactly one player.
        const auto before = Sounding().size();
        c.fire();
        auto now = Sounding();
        ASSERT_EQ(now.size(), before + 1);
        // The players are told apart by their event, which works because no two rows share one.
        AudioObject* played = *std::find_if(now.begin(), now.end(),
                                            [&](AudioObject* p) { return p->Event() == c.event.get(); });
        EXPECT_EQ(played->IgnoreTimeScale, c.ignoresTimeScale);
        // A positional sound stays where it was played; the others follow their node.
        if (c.parent)
            EXPECT_EQ(played->transform().parent(), c.parent);
        else
            EXPECT_NE(played->transform().parent(), camera);
    }
    // The sheaf sounds where it lay.
    auto all = Sounding();
    auto sheaf = std::find_if(all.begin(), all.end(),
                              [&](AudioObject* p) { return p->Event() == fx.SheafCollected.get(); });
    EXPECT_EQ((*sheaf)->transform().position(), engine::Vector3(3, 0, 4));
}

TEST_F(SoundSystemTest, AButtonWithAClickSoundClicksAudibly) {
    auto& object = scene->CreateGameObject("Button");
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<ButtonClickSFX>();
    button.Click();
    ASSERT_EQ(Sounding().size(), 1u);
    EXPECT_EQ(Sounding()[0]->Event(), sound->_sfxSettings.ButtonClick.get());
    // The first moments are left out of the measurement. The click is a 1000 Hz sine, so about
    // 2000 crossings a second are expected.
    Play(0.05f);
    EXPECT_NEAR(Play(0.2f).CrossingRate(), 2000, 60);
}

TEST_F(SoundSystemTest, BotsAndUnseenHarvestersMakeNoEffects) {
    HarvesterMachine& bot = Harvester(false);
    Hub::PlayerLevelUp.Fire(&bot);
    Hub::SheafCollected.Fire(&bot, {0, 0, 0});
    // This bot has not been registered with the visibility code yet, so it counts as unseen. The
    // same signal is fired again below, once it is in view.
    Hub::HarvesterExploded.Fire(&bot);
    EXPECT_TRUE(Sounding().empty());

    // In front of a camera it is seen, and its explosion sounds on it.
    auto& eye = scene->CreateGameObject("Eye");
    // The object is inactive while it is put together, so the visibility system already has its
    // camera when it becomes active.
    eye.SetActive(false);
    eye.AddComponent<engine::Camera>().farClipPlane = 100;
    eye.AddComponent<VisibilitySystem>()._visibilityTestCamera = eye.GetComponent<engine::Camera>();
    eye.SetActive(true);
    // 20 units ahead is well inside the far plane at 100.
    bot.transform().SetPosition({0, 0, 20});
    HarvesterVisibility::Join(bot, 3);
    HarvesterVisibility::Update(bot);
    // Visibility is worked out here, so the bot has to be joined and updated before this call, and
    // the explosion fired after it.
    eye.GetComponent<VisibilitySystem>()->OnSystemLateUpdate(0);
    Hub::HarvesterExploded.Fire(&bot);
    ASSERT_EQ(Sounding().size(), 1u);
    EXPECT_EQ(Sounding()[0]->Event(), sound->_sfxSettings.HarvesterExplosion.get());
    EXPECT_EQ(Sounding()[0]->transform().parent(), &bot.transform());
    // The visibility state is static and is cleared here, so that the bot does not linger in it.
    HarvesterVisibility::Leave(bot);
    VisibilitySystem::ResetForTests();
    HarvesterVisibility::ResetForTests();
}

TEST_F(SoundSystemTest, DuringTheReviveOfferTimeFollowingSoundsStandStillAndClicksStillSound) {
    HarvesterMachine& player = Harvester(true);
    Hub::PlayerLevelUp.Fire(&player);
    AudioObject* levelUp = Sounding().back();
    Play(0.3f);
    Hub::ReviveEntered.Fire();
    // Gives the time scale a moment to take effect before the position is noted; from then on it
    // may drift by 0.02 s at most.
    Play(0.1f);
    const float heldAt = levelUp->MimicSource()->time();
    EXPECT_LT(Play(0.3f).Rms(), 1e-3f);
    EXPECT_NEAR(levelUp->MimicSource()->time(), heldAt, 0.02f);

    // The click ignores the time scale, while the level-up sound follows it and must stay where it
    // was held.
    Hub::PlayBtnClick.Fire();
    Play(0.05f);
    const audiotest::Mix click = Play(0.3f);
    EXPECT_NEAR(click.CrossingRate(), 2000, 60); // the click's tone alone
    EXPECT_NEAR(levelUp->MimicSource()->time(), heldAt, 0.02f);

    Hub::ReviveCancelled.Fire();
    Play(0.2f);
    // In 0.2 s of restored time the sound has to move on by more than 0.1 s, which shows that it
    // resumed and was not stopped.
    EXPECT_GT(levelUp->MimicSource()->time(), heldAt + 0.1f);
}

TEST_F(SoundSystemTest, SwitchingEffectsOffSilencesEverythingTheMusicToo) {
    MusicSettings settings;
    settings.TrackFadeoutTime = 0.1f;
    settings.MusicSceneList.push_back({"Menu", Event({Sine(250, 4)}, true)});
    auto& music = scene->CreateGameObject("Music").AddComponent<MusicPlayer>(std::move(settings));
    music.OnSceneLoaded("Menu");
    Hub::PlayBtnClick.Fire();
    Play(0.5f);
    EXPECT_GT(Play(0.1f).Rms(), 0.05f);

    // The value says whether effects are on: false silences them and true brings them back.
    Hub::SFXMuteStateChanged.Fire(false);
    EXPECT_FALSE(sound->IsSfxOn());
    EXPECT_LT(Play(0.3f).Rms(), 1e-4f);
    // A pause while the effects are off changes nothing.
    Hub::PauseStateChanged.Fire(false);
    // Ending a pause must not lift the silence, as the effects switch is still off.
    EXPECT_LT(Play(0.1f).Rms(), 1e-4f);

    Hub::SFXMuteStateChanged.Fire(true);
    Play(0.05f);
    EXPECT_GT(Play(0.1f).Rms(), 0.05f);
    // With the effects on again, the pause alone has to silence the mix.
    Hub::PauseStateChanged.Fire(true);
    EXPECT_LT(Play(0.2f).Rms(), 1e-4f);
}

TEST_F(SoundSystemTest, KindsSharingAGatheringSoundGetTheOffsetsOneKeepsThePlainPitch) {
    // Two offsets for three kinds with the same sound: one is left over and keeps 0.
    sound->_sfxSettings.PitchAdjustments = {0.1f, 0.2f};
    std::vector<std::unique_ptr<PlantData>> kinds;
    std::vector<PlantData*> field;
    for (const char* id : {"a", "b", "c", "d"}) {
        kinds.push_back(std::make_unique<PlantData>(id));
        // The field holds bare pointers, and `kinds` owns the objects and has to outlive every use
        // of them.
        field.push_back(kinds.back().get());
    }
    for (int k = 0; k < 3; ++k) kinds[static_cast<std::size_t>(k)]->_gatherSound = "Shared";
    kinds[3]->_gatherSound = "Own";
    std::set<std::vector<float>> orders;
    for (int round = 0; round < 20; ++round) {
        Hub::SpawnedPlants.Fire(&field);
        std::vector<float> got;
        for (int k = 0; k < 3; ++k)
            got.push_back(SoundSystem::GetPitchAdjustmentFor(*field[static_cast<std::size_t>(k)]));
        // The order is recorded before sorting. Sorted, each round must give the same three
        // values; unsorted, the rounds must differ at least once.
        orders.insert(got);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<float>{0.0f, 0.1f, 0.2f}));
        // A kind that shares its sound with no other has nothing to be told apart from, so it gets
        // no offset.
        EXPECT_EQ(SoundSystem::GetPitchAdjustmentFor(*kinds[3]), 0.0f);
    }
    EXPECT_GT(orders.size(), 1u); // which kind keeps the plain pitch is drawn
}

TEST_F(SoundSystemTest, EventsChooseAnotherClipThanTheLastAndFitTheirLength) {
    auto twoClips = Event({Sine(440, 1), Sine(880, 1)});
    int clip = -1;
    // Forty rounds, because a free draw between two clips would hit the expected one half of the
    // time by luck. The call writes the index it chose into `clip`.
    for (int i = 0; i < 40; ++i) {
        AudioObject* p =
            AudioEventExt::PoolPlay(*twoClips, engine::Vector3(0), clip, nullptr, 0, false, 0, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(clip, 1);
        p->Stop();
    }
    // An event with no clips plays nothing on a player (the played event outlives its player).
    auto oneClip = Event({Sine(100, 1)});
    // With no clip to choose, Play returns -1 in place of an index.
    EXPECT_EQ(Event({})->Play(*AudioEventExt::PoolPlay(*oneClip, engine::Vector3(0), clip)->MimicSource()),
              -1);

    // A 2-second event fitted into 1 second plays at pitch 2.
    auto twoSeconds = Event({Sine(300, 2)});
    // The pitch is the length divided by the wanted time, 2 / 1 = 2. That raises 300 Hz to 600 Hz,
    // or 1200 crossings a second.
    AudioObject* fitted = AudioEventExt::PoolPlay(*twoSeconds, engine::Vector3(0), clip, nullptr, 0, true, 1);
    EXPECT_FLOAT_EQ(fitted->Pitch(), 2);
    Play(0.05f);
    EXPECT_NEAR(Play(0.3f).CrossingRate(), 1200, 40);
    // This brings the total to 1.05 s, just past the fitted length of 1 s, so the sound must have
    // ended.
    Play(0.7f);
    EXPECT_FALSE(fitted->MimicSource()->isPlaying());
}

TEST_F(SoundSystemTest, PlayersThatHaveEndedGoBackToThePoolAndAreUsedAgain) {
    auto shortSound = Event({Sine(500, 0.1f)});
    int clip = -1;
    AudioObject* first = AudioEventExt::PoolPlay(*shortSound, engine::Vector3(0), clip);
    EXPECT_FALSE(first->IsAvailable());
    Play(0.3f);
    EXPECT_TRUE(first->IsAvailable());
    EXPECT_FALSE(first->UpdateRunning);
    // Step does not run the pooler, so the finished player is handed back by hand. Getting the
    // same pointer from the next play shows that it was reused.
    pooler->CheckAndReturn();
    EXPECT_EQ(AudioEventExt::PoolPlay(*shortSound, engine::Vector3(0), clip), first);

    // A looping player is busy while it loops, or until its time limit.
    auto loop = Event({Sine(500, 0.1f)}, true);
    // The limit is 0.5 s: after 0.3 s the player is still busy, after 0.7 s it is available
    // although its event loops.
    AudioObject* looping = AudioEventExt::PoolPlay(*loop, engine::Vector3(0), clip, nullptr, 0.5f);
    Play(0.3f);
    EXPECT_FALSE(looping->IsAvailable());
    Play(0.4f);
    EXPECT_TRUE(looping->IsAvailable());
    // The fade has to do both within 0.2 s: stop the source and end the player's commission.
    looping->FadeOut();
    Play(0.2f);
    EXPECT_FALSE(looping->MimicSource()->isPlaying());
    EXPECT_FALSE(looping->IsCommissioned());
}

} // namespace
