#pragma once
// The sound events by name, read from assets/audio/<name>.json, and the clips they play, made by
// the game's synthesizer. Read loudly: a bad event throws engine::AssetError naming the file and
// the entry.
//
// Reading an event only queues its clips; Pump makes them a few milliseconds a frame (effects
// first, in the order read, then the music), and each clip joins its events when it is done, so
// start-up never waits for synthesis. On the null device the clips are silent stand-ins of the
// right length, made at once.
//
// An event file:
//   "Clips": "crunch_grain:0 crunch_grain:1"  the clips, by recipe (SfxRecipes, ":n" a variant)
//                                            or by score path ("audio/music/menu_theme")
//   "Volume": [0.9, 1], "Pitch": [0.95, 1.05] ranges drawn from at each play
//   "DelayBeforePlaying", "FadeOutDuration", "RandomSampleTime", "IsLooping", "Priority" (0-256),
//   "SpatialBlend" (0-1), "AudioMixerGroup" ("SFX", "Music")
#include <memory>
#include <string>
#include <string_view>

#include "game/presentation/audio/AudioEvent.h"

namespace engine {
class AudioClip;
}

namespace game {

class AudioLibrary {
public:
    static constexpr std::size_t MaxClips = 16;

    // The resource path of an event: a name with a '/' is one already, a bare name lives in audio/.
    static std::string PathOf(std::string_view eventName);
    // The event, read once and kept.
    static AudioEventRef Load(std::string_view eventName);
    // An event from text, not kept; `file` names it in messages.
    static AudioEventRef Parse(std::string_view text, std::string_view file);
    // A clip by reference, made now if it is not yet, and kept; null when nothing goes by that name.
    static std::shared_ptr<const engine::AudioClip> Clip(std::string_view reference);
    // Makes queued clips for about `budgetMs`; true when none is left.
    static bool Pump(double budgetMs);
    static void FinishPending();
    // Whether clips of the event are still to come.
    static bool IsPending(const AudioEvent& event);
    // Forgets the events and clips (between tests; the clips live on where they are held).
    static void Clear();
    // Milliseconds spent synthesizing since the last Clear.
    static double SynthMilliseconds();
};

} // namespace game
