#pragma once
// A sound event: what to play and how (authored in assets/audio/*.json). It prepares an engine
// source; the pooled AudioObject then plays it over time.
#include <memory>
#include <string>

#include "game/framework/CRandom.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
} // namespace engine

namespace game {

struct RangedFloat;

class AudioEvent {
public:
    virtual ~AudioEvent() = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    float DelayBeforePlaying() const { return _delayBeforePlaying; }
    float FadeOutDuration() const { return _fadeOutDuration; }
    bool IsLooping() const { return _isLooping; }
    float SpatialBlend() const { return _spatialBlend; }
    engine::AudioMixerGroup* AudioMixerGroup() const { return _audioMixerGroup; }
    float VolumeModifier() const { return 1; }

    // Sets the source up for this event (clip, loop, priority, group, blend, pitch, position),
    // avoiding the clip at `nonRepeatIndex`, and starts it when `play`. The clip index chosen, or -1
    // when there was no choice.
    virtual int Play(engine::AudioSource& source, int nonRepeatIndex = -1, bool play = true) = 0;
    virtual float SampleVolume() = 0;
    virtual float TotalLength() const = 0;

    // The sounds' own random source: pitch and volume variety never draw from the match's.
    static CRandom& Random();
    static float Draw(const RangedFloat& range);

    float _delayBeforePlaying = 0;
    float _fadeOutDuration = 0.1f;
    bool _randomSampleTime = false;
    bool _isLooping = false;
    int _priority = 128;
    float _spatialBlend = 0;
    engine::AudioMixerGroup* _audioMixerGroup = nullptr;

private:
    std::string _name;
};

using AudioEventRef = std::shared_ptr<AudioEvent>;

} // namespace game
