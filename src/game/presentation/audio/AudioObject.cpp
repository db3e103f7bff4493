/*
 * Drives an engine audio source through the life of one event: Initialize prepares the volume,
 * pitch and delay and starts the source, and UpdateAll then steps the players in the shared
 * _running set. Step is the one place that applies fade, delay and time scale; when it returns
 * false, the player leaves the set. A finished fade also decommissions the player. UpdateRunning
 * mirrors membership of _running, so both change together in Initialize and LeaveLoop.
 */
#include "game/presentation/audio/AudioObject.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/presentation/audio/AudioEvent.h"

namespace game {

AudioObject::AudioObject(engine::GameObject& owner) : PoolElement(owner) {
    engine::AudioSource* source = owner.GetComponent<engine::AudioSource>();
    _mimicSource = source ? source : &owner.AddComponent<engine::AudioSource>();
}

AudioObject::~AudioObject() {
    LeaveLoop();
}

void AudioObject::UpdateAll(float deltaTime) {
    // A step may end its own player or another: walk a copy.
    _walk.assign(_running.begin(), _running.end());
    // Asked again for each player, because an earlier step in this walk may have taken it out of
    // the set.
    for (AudioObject* player : _walk)
        if (_running.Contains(player)) player->OnSystemUpdate(deltaTime);
}

void AudioObject::Initialize(AudioEvent& event, bool fit, float fitDuration) {
    engine::AudioSource* source = MimicSource();
    if (!source) return;
    _ae = &event;
    _startTime = engine::Time::time;
    _shouldDecommission = false;
    _pitch = source->pitch();
    // An event of 3 s fitted into 2 s on a source at pitch 1 gets 3 / (1 * 2) = 1.5.
    if (fit && fitDuration > 0 && source->pitch() > 0)
        _pitch = event.TotalLength() / (source->pitch() * fitDuration);
    _looping = event.IsLooping();
    _initialVolume = event.SampleVolume();
    if (!UpdateRunning) {
        _delayBeforePlaying = event.DelayBeforePlaying();
        _running.Insert(this);
        UpdateRunning = true;
    }
    // Sets the volume, and pitch 0 if there is a delay, before the source starts. The result is
    // ignored since the source need not be playing yet.
    Step(0);
    source->Play();
    // Once more now it plays, so its first samples already follow the time scale.
    Step(0);
}

bool AudioObject::Step(float deltaTime) {
    engine::AudioSource* source = MimicSource();
    if (!source || !_ae) return false;
    float v = _initialVolume;
    if (_shouldDecommission) {
        const float duration = _ae->FadeOutDuration();
        // With a 0.5 s fade, 0.25 s in gives t = 0.5 and half the starting volume; a duration of 0
        // ends at once. The fade comes before the delay, so it also finishes on a player still
        // waiting.
        const float t =
            duration > 0 ? static_cast<float>(engine::Time::time - _decommissionTimeStart) / duration : 1.0f;
        if (t >= 1) {
            source->SetVolume(0);
            source->Stop();
            LeaveLoop();
            Decommission();
            return true;
        }
        v = _lerpStartVolume * (1 - std::clamp(t, 0.0f, 1.0f));
        _initialVolume = v;
    }
    source->SetVolume(v * _ae->VolumeModifier());
    if (_delayBeforePlaying > 0) {
        source->SetPitch(0);
        _delayBeforePlaying -= deltaTime;
        return true;
    }
    // A sound's natural end shows up here. The delay returns earlier, so a waiting player is not
    // dropped.
    if (!source->isPlaying()) return false;
    source->SetPitch(_pitch * (IgnoreTimeScale ? 1.0f : TimeScale));
    return true;
}

void AudioObject::OnSystemUpdate(float deltaTime) {
    if (!Step(deltaTime)) LeaveLoop();
}

// Stop, OnDisable, OnDestroy and the destructor can each come here for the same player, so erasing
// an absent one must do nothing.
void AudioObject::LeaveLoop() {
    _running.Erase(this);
    UpdateRunning = false;
}

void AudioObject::Stop() {
    if (engine::AudioSource* source = MimicSource()) source->Stop();
    LeaveLoop();
}

void AudioObject::FadeOut() {
    if (!UpdateRunning || _shouldDecommission) return;
    _shouldDecommission = true;
    _decommissionTimeStart = engine::Time::time;
    _lerpStartVolume = _initialVolume;
}

bool AudioObject::IsAvailable() const {
    // With a limit of 5, a loop started at time 10 counts as free after 15, though it is still
    // running.
    if (_looping && UpdateRunning)
        return LoopingDurationTimeLimit > 0 && engine::Time::time - _startTime > LoopingDurationTimeLimit;
    const engine::AudioSource* source = MimicSource();
    return !(source && source->isPlaying()) && !UpdateRunning;
}

void AudioObject::Commission() {
    PoolElement::Commission();
}

void AudioObject::Decommission() {
    if (!IsCommissioned()) return;
    _shouldDecommission = false;
    PoolElement::Decommission();
}

void AudioObject::OnDisable() {
    LeaveLoop();
}

void AudioObject::OnDestroy() {
    LeaveLoop();
    PoolElement::OnDestroy();
}

} // namespace game
