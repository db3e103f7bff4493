#pragma once
// A sound event of one or more clips, one drawn at each play, at a drawn volume and pitch.
#include <memory>
#include <vector>

#include "game/framework/RangedFloat.h"
#include "game/presentation/audio/AudioEvent.h"

namespace engine {
class AudioClip;
}

namespace game {

class SimpleAudioEvent : public AudioEvent {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> Clips;
    RangedFloat Volume{0.95f, 1, 0, 1};
    RangedFloat Pitch{1, 1, 0, 2};

    int Play(engine::AudioSource& source, int nonRepeatIndex = -1, bool play = true) override;
    float SampleVolume() override { return Draw(Volume); }
    float TotalLength() const override;

private:
    std::vector<int> _nonRepeatingBuffer;
};

} // namespace game
