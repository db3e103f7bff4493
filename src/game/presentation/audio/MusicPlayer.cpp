/*
 * Runs the change of tracks as a small state machine stepped by Tick. OnSceneLoaded records the
 * wanted track, Wait holds it until no fade runs and its clips are ready, then the old track fades
 * out, the source switches at silence and the new one fades in. _lerpToZero marks the fade out;
 * _switchingToNextTrack stays set through both halves.
 */
#include "game/presentation/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/progress/GameData.h"

namespace game {
namespace {
// Fades run on real time: a paused game still hears its music come and go.
double Now() {
    return engine::Time::unscaledTime;
}
} // namespace

MusicPlayer::MusicPlayer(engine::GameObject& owner, MusicSettings settings)
    : Component(owner), Settings(std::move(settings)) {
    if (!_instance) _instance = this;
    _fadeOutTime = Settings.TrackFadeoutTime;
    engine::AudioSource* source = owner.GetComponent<engine::AudioSource>();
    _source = source ? source : &owner.AddComponent<engine::AudioSource>();
    SetVolume(0);
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::SetVolume(float volume) {
    _volume = volume;
    // _volume keeps the unmuted level even with music off, so the fades compute the same either
    // way.
    if (engine::AudioSource* s = _source.Get()) s->SetVolume(GameData::data.isMusicOn ? volume : 0.0f);
}

void MusicPlayer::OnSceneLoaded(std::string_view sceneId) {
    _initialTrackVolume = _volume;
    AudioEvent* track = Settings.TrackFor(sceneId);
    _waiting = false;
    // No track to wait for: the fade out begins at once, and with the switching flag cleared no
    // fade in follows it.
    if (!track) {
        NextTrack = nullptr;
        _lerpToZero = true;
        _lerpStarted = Now();
        _switchingToNextTrack = false;
        return;
    }
    _waitingFor = track;
    _waiting = true;
    // Zero makes the next Tick check right away instead of after a full delay.
    _waitLeft = 0;
}

// Every 0.1 s: wait while a fade runs or the track is still being made, then switch to it.
void MusicPlayer::Wait(float deltaTime) {
    _waitLeft -= deltaTime;
    if (_waitLeft > 0) return;
    _waitLeft = _waitDelay;
    if (_lerpToZero || _switchingToNextTrack || AudioLibrary::IsPending(*_waitingFor)) return;
    _waiting = false;
    // The wanted track is already on, so it plays through the scene change without a fade.
    if (_waitingFor == CurrentlyPlaying) return;
    NextTrack = _waitingFor;
    _initialTrackVolume = _volume;
    _lerpStarted = Now();
    _nextTrackVolume = NextTrack->SampleVolume();
    _switchingToNextTrack = true;
    _lerpToZero = true;
}

void MusicPlayer::Tick() {
    if (_waiting) Wait(engine::Time::unscaledDeltaTime);
    const double now = Now();
    // The floor keeps a fade time of 0 from dividing by zero.
    const float fade = std::max(_fadeOutTime, 1e-4f);
    if (_lerpToZero) {
        const float p = static_cast<float>(now - _lerpStarted) / fade;
        SetVolume(_initialTrackVolume * (1 - std::clamp(p, 0.0f, 1.0f)));
        // From volume 0.8 with a 2 s fade, 0.5 s in gives 0.6. A volume already at zero ends the
        // fade early, so the first track need not wait out a fade of silence.
        if (p >= 1 || std::abs(_volume) < 1e-6f) {
            CurrentlyPlaying = NextTrack;
            _lerpToZero = false;
            // The same clock now times the fade in.
            _lerpStarted = now;
            if (engine::AudioSource* s = _source.Get()) {
                if (CurrentlyPlaying)
                    CurrentlyPlaying->Play(*s, -1, true);
                else
                    s->Stop();
            }
            NextTrack = nullptr;
        }
    } else if (_switchingToNextTrack) {
        const float p = static_cast<float>(now - _lerpStarted) / fade;
        SetVolume(_nextTrackVolume * std::clamp(p, 0.0f, 1.0f));
        if (p >= 1) _switchingToNextTrack = false;
    }
}

} // namespace game
