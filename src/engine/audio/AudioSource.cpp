/*
 * Turns each source's settings and play state into calls on a limited pool of device voices. A
 * source enters the registry when built, takes a voice on its first successful Play() and keeps it
 * after the sound ends, until it is destroyed or another source takes it. Setters store a value
 * and call Apply(), which pushes the settings and pauses or resumes the voice when Sounding() no
 * longer agrees with _running. Without a voice the setters only store, and Play() delivers the
 * values later.
 */
#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSource::AudioSource(GameObject& owner) : Component(owner) {
    AudioRegistry::Sources().push_back(this);
}

AudioSource::~AudioSource() {
    ReleaseVoice();
    auto& v = AudioRegistry::Sources();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    // Stop() runs while the old clip is still set and clears the start offset, so the new clip
    // begins at 0. The voice is kept and only given the new clip.
    Stop();
    _clip = std::move(clip);
    if (AudioBackend* backend = CurrentBackend(); backend && _voice >= 0)
        backend->SetClip(_voice, _clip.get());
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    Apply();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(0.0f, pitch);
    Apply();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Apply();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    Apply();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    _group = group;
    Apply();
}

float AudioSource::time() const {
    AudioBackend* backend = CurrentBackend();
    if (backend && _voice >= 0 && _playing) return backend->Position(_voice);
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->length() : 0;
    _startTime = std::clamp(seconds, 0.0f, length);
    AudioBackend* backend = CurrentBackend();
    // With nothing playing, the offset just waits in _startTime for the next Play().
    if (!backend || _voice < 0 || !_playing) return;
    if (_running)
        backend->Start(_voice, _startTime);
    else
        backend->Cue(_voice, _startTime);
}

int AudioSource::timeSamples() const {
    return _clip ? static_cast<int>(time() * static_cast<float>(_clip->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (_clip) SetTime(static_cast<float>(samples) / static_cast<float>(_clip->frequency()));
}

bool AudioSource::Sounding() const {
    const bool listenerHalts = AudioListener::pause() && !ignoreListenerPause;
    return _playing && !_paused && !listenerHalts && _pitch > 0;
}

// A larger _priority number means a less important sound. If this source has 128 and busy holders
// have 100, 128 and 200, the one with 200 loses its voice; if all holders have 100, the call fails
// and Play() does nothing.
bool AudioSource::TakeVoice() {
    if (_voice >= 0) return true;
    if (AudioDevice::Current() == AudioOutput::None) AudioDevice::EnsureOpen();
    AudioBackend* backend = CurrentBackend();
    if (!backend) return false;
    if (AudioRegistry::VoiceCount() < MaxVoices) {
        _voice = backend->CreateVoice();
        if (_voice >= 0) ++AudioRegistry::VoiceCount();
    }
    if (_voice < 0) {
        // A silent holder gives its voice first, then the least important sound no more important
        // than this one.
        AudioSource* victim = nullptr;
        for (AudioSource* s : AudioRegistry::Sources()) {
            if (s == this || s->_voice < 0) continue;
            // isPlaying() is also false for a paused source, so a paused holder gives way like a
            // finished one.
            if (!s->isPlaying()) {
                victim = s;
                break;
            }
            if (s->_priority >= _priority && (!victim || s->_priority > victim->_priority)) victim = s;
        }
        if (!victim) return false;
        // The victim has to stop while it still owns the voice, or the device would not be told.
        // The voice then changes hands, so VoiceCount() stays as it is.
        victim->Stop();
        _voice = std::exchange(victim->_voice, -1);
    }
    backend->SetClip(_voice, _clip.get());
    return true;
}

void AudioSource::Play() {
    if (!_clip) return;
    if (!TakeVoice()) return;
    // With _playing false, Apply() configures the voice and returns before its pause and resume
    // step, so settings are in place before the first sample.
    _playing = _paused = _running = false;
    Apply();
    _playing = true;
    _running = Sounding();
    // Halted from the start (pitch 0, the listener's pause): the play head waits at its offset.
    if (_running)
        CurrentBackend()->Start(_voice, _startTime);
    else
        CurrentBackend()->Cue(_voice, _startTime);
    // An offset serves one Play(); the next one starts at 0 unless SetTime() is called again.
    _startTime = 0;
}

void AudioSource::Stop() {
    _startTime = 0;
    if (!_playing) return;
    _playing = false;
    _paused = false;
    _running = false;
    if (AudioBackend* backend = CurrentBackend(); backend && _voice >= 0) backend->Stop(_voice);
}

void AudioSource::Pause() {
    if (!_playing) return;
    _paused = true;
    Apply();
}

void AudioSource::UnPause() {
    _paused = false;
    Apply();
}

bool AudioSource::isPlaying() const {
    if (!_playing) return false;
    AudioBackend* backend = CurrentBackend();
    // The end of a sound is noticed only when someone asks, so this const query also clears the
    // flags.
    if (_running && backend && _voice >= 0 && backend->Ended(_voice)) {
        auto* self = const_cast<AudioSource*>(this);
        self->_playing = false;
        self->_running = false;
    }
    return _playing && !_paused;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Apply() {
    AudioBackend* backend = CurrentBackend();
    if (!backend || _voice < 0) return;
    VoiceSettings v;
    v.gain = _volume * (_group ? _group->volume() : 1.0f);
    // The device gets at least 0.01 even at pitch 0; Sounding() is what halts the sound then.
    v.pitch = std::max(_pitch, 0.01f);
    v.loop = _loop;
    v.positional = _spatialBlend > 0;
    v.rolloff = _spatialBlend;
    v.position = transform().position();
    backend->Configure(_voice, v);
    if (!_playing) return;
    const bool sound = Sounding();
    if (sound == _running) return;
    if (sound) {
        backend->Resume(_voice);
    } else {
        backend->Pause(_voice);
    }
    _running = sound;
}

void AudioSource::FollowTransform() {
    if (_spatialBlend > 0 && _playing) Apply();
    // Called for its side effect: it records that the sound has ended.
    if (_playing) isPlaying();
}

void AudioSource::ReleaseVoice() {
    AudioBackend* backend = CurrentBackend();
    if (backend && _voice >= 0) {
        backend->DestroyVoice(_voice);
        --AudioRegistry::VoiceCount();
    }
    _voice = -1;
    _playing = _running = _paused = false;
}

} // namespace engine
