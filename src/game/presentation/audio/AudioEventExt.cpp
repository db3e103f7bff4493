/*
 * Joins a sound event to a player: the event sets up the player's source and picks a clip, then
 * the player's Initialize takes over. That order holds in both PoolPlay and SetupAndPlay.
 */
#include "game/presentation/audio/AudioEventExt.h"

#include "engine/core/Transform.h"
#include "game/framework/PoolingExt.h"
#include "game/presentation/audio/AudioEvent.h"
#include "game/presentation/audio/AudioObject.h"

namespace game {

AudioObject* AudioEventExt::PoolPlay(AudioEvent& event, const engine::Vector3& position, int& clipIndex,
                                     engine::Transform* parent, float loopingTimeout, bool fit,
                                     float fitDuration, int prevIndex) {
    // Set first, so every early return reports that no clip was chosen.
    clipIndex = -1;
    game::AutoPooler* pooler = PoolingExt::AutoPooler();
    const engine::Prefab* templ = pooler ? pooler->AudioObjectTemplate.Get() : nullptr;
    if (!templ) return nullptr;
    AudioObject* player =
        parent ? PoolingExt::AutoPool<AudioObject>(*templ, position, engine::math::Identity, parent, true)
               : PoolingExt::AutoPool<AudioObject>(*templ, position);
    // A player without a source is still returned, but not initialised.
    if (!player || !player->MimicSource()) return player;
    player->LoopingDurationTimeLimit = loopingTimeout;
    // Passing false for `play` leaves the source prepared but not started here; starting is left
    // to the player.
    clipIndex = event.Play(*player->MimicSource(), prevIndex, false);
    player->Initialize(event, fit, fitDuration);
    return player;
}

AudioObject* AudioEventExt::PoolPlay(AudioEvent& event, engine::Transform* parent, int& clipIndex,
                                     float loopingTimeout, bool fit, float fitDuration, int prevIndex) {
    // Without a parent the sound is placed at the origin and the player is unattached.
    const engine::Vector3 at = parent ? parent->position() : engine::Vector3(0);
    return PoolPlay(event, at, clipIndex, parent, loopingTimeout, fit, fitDuration, prevIndex);
}

void AudioEventExt::SetupAndPlay(AudioObject& player, AudioEvent& event) {
    if (!player.MimicSource()) return;
    // -1 excludes no clip from the choice.
    event.Play(*player.MimicSource(), -1, false);
    player.Initialize(event, false, 0);
}

} // namespace game
