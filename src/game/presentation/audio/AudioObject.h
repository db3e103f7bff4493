#pragma once
// A pooled player of sound events: one engine source driven every frame while it sounds. It follows
// the game-wide playback time scale (0 halts every time-following sound, as during the revive
// offer), waits out an event's delay, fades out when asked and tells the auto pooler when it is free.
//
// The players run in a loop of their own (UpdateAll, once a frame), not in UpdateSystem's: joining
// and leaving that set reorders its walk, and with it the match, which must play the same with and
// without sound.
#include "engine/core/FlatSet.h"
#include "engine/core/Object.h"
#include "game/framework/PoolElement.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioEvent;

class AudioObject : public PoolElement, public IUpdatable {
public:
    explicit AudioObject(engine::GameObject& owner);
    ~AudioObject() override;

    // Game-wide playback time scale, 1 or 0.
    static inline float TimeScale = 1;

    // How long a looping sound keeps the player busy; 0 or less: as long as it loops.
    float LoopingDurationTimeLimit = 0;
    bool IgnoreTimeScale = false;
    bool UpdateRunning = false;
    // Who asked for the sound (informational).
    const void* SoundProducer = nullptr;

    engine::AudioSource* MimicSource() const { return _mimicSource.Get(); }
    AudioEvent* Event() const { return _ae; }
    float Pitch() const { return _pitch; }

    // Starts the sound the event has prepared on the source. With `fit`, the whole event lasts
    // `fitDuration` seconds.
    void Initialize(AudioEvent& event, bool fit, float fitDuration);
    void AddPitchModifier(float p) { _pitch += p; }
    void Stop();
    // Fades to silence over the event's FadeOutDuration, then goes back to its pool.
    void FadeOut();

    // One step of every running player.
    static void UpdateAll(float deltaTime);
    static const engine::FlatSet<AudioObject>& Running() { return _running; }

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    bool Step(float deltaTime);
    void LeaveLoop();

    static inline engine::FlatSet<AudioObject> _running;
    static inline std::vector<AudioObject*> _walk;

    engine::Ref<engine::AudioSource> _mimicSource;
    AudioEvent* _ae = nullptr;
    double _startTime = 0;
    float _pitch = 1;
    float _delayBeforePlaying = 0;
    bool _looping = false;
    float _initialVolume = 1;
    bool _shouldDecommission = false;
    double _decommissionTimeStart = 0;
    float _lerpStartVolume = 0;
};

} // namespace game
