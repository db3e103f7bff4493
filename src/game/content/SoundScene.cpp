/*
 * Sets up a scene's sound: it clears the audio state left by the previous scene, opens the device,
 * registers the frame steps, then creates the effects, the music player and the listener. Clip
 * names from the built scene's plants and player are turned into events and handed to the
 * harvester's sounds. After that, music follows the game manager's state changes. The built scene
 * may lack levels, a player or a manager, and the matching part is then skipped.
 */
#include "game/content/SoundScene.h"

#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/field/TemplateRegistry.h"
#include "game/flow/GameManager.h"
#include "game/framework/PoolingExt.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/AudioSync.h"
#include "game/presentation/audio/HarvesterSounds.h"
#include "game/presentation/audio/MusicPlayer.h"
#include "game/presentation/audio/SoundSystem.h"
#include "game/presentation/audio/VibroWrapper.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/PlantData.h"
#include "game/records/Settings.h"
#include "game/records/SettingsLoader.h"

namespace game {
namespace {
// Clips are made a few milliseconds a frame, so start-up never waits for the synthesizer: the
// menu's effects first, then its music (about two seconds in), then the match's sounds.
constexpr double kSynthBudgetMs = 5;
} // namespace

// Every state other than the menu and the game over screen, unknown numbers included, maps to
// "Match", so changes within a match keep the same music.
const char* SoundScene::MusicSceneOf(int gameState) {
    switch (static_cast<GameState>(gameState)) {
    case GameState::MainMenu:
        return "MainMenu";
    case GameState::GameOver:
        return "GameOver";
    default:
        return "Match";
    }
}

// These values are static and outlive a scene. Without the reset, a new scene could start paused,
// slowed down or with a pointer to a transform of the old one.
void SoundScene::ResetForScene() {
    AudioObject::TimeScale = 1;
    SoundSystem::PitchAdjustments.clear();
    AudioSync::Transform = nullptr;
    HarvesterSounds::ResetForTests();
    engine::AudioListener::SetPause(false);
}

SoundScene SoundScene::Add(engine::Scene& scene, GameScene& built) {
    ResetForScene();
    SoundScene s;
    engine::AudioDevice::EnsureOpen();
    if (!engine::Application::isHeadless && !engine::Haptics::Backend())
        engine::Haptics::SetBackend(engine::MakeControllerRumble());
    // The sound's own frame steps, outside the scene's and UpdateSystem's lists (see AudioObject.h).
    static const int frameSystem = engine::FrameLoop::AddSystem(engine::Stage::Frame, [](float deltaTime) {
        // New clips are made before the sounds and the music advance, so a clip finished in this
        // frame can be used in the same frame.
        AudioLibrary::Pump(kSynthBudgetMs);
        AudioObject::UpdateAll(deltaTime);
        if (MusicPlayer* music = MusicPlayer::Instance()) music->Tick();
    });
    // Static locals register both steps once per process. A second scene would otherwise run every
    // sound twice a frame.
    static const int lateSystem =
        engine::FrameLoop::AddSystem(engine::Stage::Late, &AudioSync::LateUpdateAll);
    (void)frameSystem;
    (void)lateSystem;

    auto sfx = Settings::SFXSettings;
    if (!sfx) sfx = SettingsLoader::LoadAll().SFXSettings;
    auto& soundObject = scene.CreateGameObject("SoundSystem");
    s.sound = &soundObject.AddComponent<SoundSystem>();
    s.sound->_sfxSettings = SoundSystem::Effects::Load(*sfx);
    auto& musicObject = scene.CreateGameObject("MusicPlayer");
    s.music = &musicObject.AddComponent<MusicPlayer>(MusicSettings::Load());
    // The keys are addresses of plant kinds, so a lookup needs the same PlantData object, not an
    // equal copy. Kinds without a gather sound get no entry.
    std::unordered_map<const PlantData*, AudioEventRef> gather;
    if (built.levels)
        for (const auto& kind : built.levels->PlantKinds())
            if (!kind->GatherSound().empty()) gather[kind.get()] = AudioLibrary::Load(kind->GatherSound());
    AudioEventRef engineSound;
    if (built.player && !built.player->_engineSound.empty())
        engineSound = AudioLibrary::Load(built.player->_engineSound);
    HarvesterSounds::Install(HarvesterMachine::services, std::move(engineSound), std::move(gather));

    const engine::Prefab& player = TemplateRegistry::Add("audio/AudioObject", [](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<AudioObject>();
    });
    if (AutoPooler* pooler = PoolingExt::AutoPooler()) pooler->AudioObjectTemplate = &player;

    auto& listener = scene.CreateGameObject("AudioListener");
    listener.AddComponent<engine::AudioListener>();
    s.listener = &listener.AddComponent<AudioSync>();

    if (built.manager) {
        built.manager->services.playHaptic = &VibroWrapper::Vibrate;
        MusicPlayer* music = s.music;
        // The lambda captures the component pointer because `s` is a local that is returned by
        // value. Going from the menu to a match changes the name and loads music; between two
        // match states it stays, unless nothing is playing.
        music->Bind(built.manager->StateChanged().Subscribe([music](const StateChange& change) {
            const char* now = MusicSceneOf(static_cast<int>(change.newGameState));
            if (std::string_view(now) != MusicSceneOf(static_cast<int>(change.lastGameState)) ||
                !music->CurrentlyPlaying)
                music->OnSceneLoaded(now);
        }));
    }
    return s;
}

} // namespace game
