#pragma once
// Renders a music score into a stereo loop with the game's own instruments and room. The work is
// cut into steps of a few milliseconds, so a track can be made over a few frames without holding
// any of them up.
#include <memory>

#include "game/presentation/audio/MusicScore.h"
#include "game/presentation/audio/SfxRecipes.h"

namespace game {

class MusicSynth {
public:
    explicit MusicSynth(MusicScore score);
    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    // Runs steps until about `budgetMs` have passed (at least one); true once all are done.
    bool Run(double budgetMs);
    bool Done() const;
    // Finishes the work and hands over the track: exactly the score's length, so it loops on the
    // beat; notes and the room's tail that run past the end come round into the start.
    SynthesizedSound Take();

    static SynthesizedSound Render(const MusicScore& score);

private:
    struct Work;
    std::unique_ptr<Work> _work;
};

} // namespace game
