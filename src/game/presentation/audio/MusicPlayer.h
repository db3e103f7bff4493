#pragma once
// The music: one source that fades the current track out and the scene's track in whenever a scene
// begins (the game's scenes are the main menu, the match and the game over). The first player made
// is the one for the run. The save record's music switch mutes it. Its frame step runs from the
// audio's frame system (Tick), not as a component update, so the scene's update lists stay as
// they are without sound.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/audio/MusicSettings.h"

namespace engine {
class AudioSource;
}

namespace game {

class MusicPlayer : public engine::Component {
public:
    MusicPlayer(engine::GameObject& owner, MusicSettings settings);
    ~MusicPlayer() override;

    static MusicPlayer* Instance() { return _instance.Get(); }

    // A scene began: fade to its track, or to silence when it has none.
    void OnSceneLoaded(std::string_view sceneId);

    AudioEvent* CurrentlyPlaying = nullptr;
    AudioEvent* NextTrack = nullptr;
    MusicSettings Settings;
    engine::AudioSource* Source() const { return _source.Get(); }
    // The track's volume before the music switch.
    float Volume() const { return _volume; }

    void Tick();

private:
    void SetVolume(float volume);
    void Wait(float deltaTime);

    static inline engine::Ref<MusicPlayer> _instance;
    engine::Ref<engine::AudioSource> _source;
    AudioEvent* _waitingFor = nullptr;
    bool _waiting = false;
    float _waitLeft = 0;
    bool _switchingToNextTrack = false;
    bool _lerpToZero = false;
    double _lerpStarted = 0;
    float _initialTrackVolume = 0;
    float _nextTrackVolume = 0;
    float _fadeOutTime = 1;
    float _volume = 0;
    static constexpr float _waitDelay = 0.1f;
};

} // namespace game
