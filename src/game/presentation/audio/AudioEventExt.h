#pragma once
// Playing sound events on pooled players (from the auto pooler's audio player template) or on a
// player the caller owns.
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace game {

class AudioEvent;
class AudioObject;

class AudioEventExt {
public:
    // A pooled player at `position` (under `parent` when given) that plays the event; null when there
    // is no auto pooler or template. `clipIndex` is the clip chosen (-1 without a choice).
    static AudioObject* PoolPlay(AudioEvent& event, const engine::Vector3& position, int& clipIndex,
                                 engine::Transform* parent = nullptr, float loopingTimeout = 0,
                                 bool fit = false, float fitDuration = 0, int prevIndex = -1);
    // The same at the parent's position, attached to it.
    static AudioObject* PoolPlay(AudioEvent& event, engine::Transform* parent, int& clipIndex,
                                 float loopingTimeout = 0, bool fit = false, float fitDuration = 0,
                                 int prevIndex = -1);
    // Plays the event on a player the caller owns (any clip).
    static void SetupAndPlay(AudioObject& player, AudioEvent& event);
};

} // namespace game
