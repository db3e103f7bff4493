#pragma once
// What the game scene needs to be heard and felt: the output device, the sound system, the music
// player with its scenes (menu, match, game over), the listener on the game camera, the pooled
// audio players, the player's harvester's engine and gathering sounds, and the game manager's
// haptic pulses. Called by GameScene::Build. Loud: a bad sound asset throws engine::AssetError.
#include "engine/core/Scene.h"

namespace game {

class MusicPlayer;
class SoundSystem;
class AudioSync;
struct GameScene;

struct SoundScene {
    SoundSystem* sound = nullptr;
    MusicPlayer* music = nullptr;
    AudioSync* listener = nullptr;

    static SoundScene Add(engine::Scene& scene, GameScene& built);
    // The sound stores that outlive a scene, as a fresh program has them.
    static void ResetForScene();
    // The music scene of a game state.
    static const char* MusicSceneOf(int gameState);
};

} // namespace game
