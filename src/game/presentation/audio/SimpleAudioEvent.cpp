/*
 * Sets up a source with one drawn clip and a drawn pitch, then starts it if asked. Volume is not
 * applied here; it is drawn separately through SampleVolume. The returned index can be passed back
 * as nonRepeatIndex, so the same clip does not come twice in a row.
 */
#include "game/presentation/audio/SimpleAudioEvent.h"

#include "engine/audio/Audio.h"

namespace game {

// One generator with a fixed seed serves every draw, so an extra call anywhere shifts all later
// results.
CRandom& AudioEvent::Random() {
    static CRandom random(0x50D);
    return random;
}

float AudioEvent::Draw(const RangedFloat& range) {
    return range.MinValue + static_cast<float>(Random().Sample()) * (range.MaxValue - range.MinValue);
}

float SimpleAudioEvent::TotalLength() const {
    float length = 0;
    for (const auto& clip : Clips)
        if (clip) length += clip->length();
    return length;
}

int SimpleAudioEvent::Play(engine::AudioSource& source, int nonRepeatIndex, bool play) {
    if (Clips.empty()) {
        source.SetClip(nullptr);
        return -1;
    }
    source.SetLoop(_isLooping);
    source.SetPriority(_priority);
    source.SetOutputAudioMixerGroup(_audioMixerGroup);
    source.SetSpatialBlend(_spatialBlend);
    source.SetPitch(Draw(Pitch));

    int index = -1;
    std::size_t chosen = 0;
    // A lone clip needs no draw and reports -1. With two or more, leaving one out still leaves a
    // candidate.
    if (Clips.size() > 1) {
        _nonRepeatingBuffer.clear();
        for (int i = 0; i < static_cast<int>(Clips.size()); ++i)
            if (i != nonRepeatIndex) _nonRepeatingBuffer.push_back(i);
        index = _nonRepeatingBuffer[static_cast<std::size_t>(
            Random().Next(static_cast<int>(_nonRepeatingBuffer.size())))];
        chosen = static_cast<std::size_t>(index);
    }
    source.SetClip(Clips[chosen]);
    if (_randomSampleTime && Clips[chosen])
        source.SetTimeSamples(Random().Next(std::max(1, Clips[chosen]->samples())));
    else
        source.SetTime(0);
    if (play) source.Play();
    return index;
}

} // namespace game
