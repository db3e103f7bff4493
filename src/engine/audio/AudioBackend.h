#pragma once
// What a device does for the sources: voices that play one clip each. Internal to the audio module.
#include <memory>
#include <span>

#include "engine/audio/Audio.h"

namespace engine {

struct VoiceSettings {
    float gain = 1;
    float pitch = 1; // > 0: a halted voice is paused instead
    bool loop = false;
    bool positional = false;
    float rolloff = 0;
    Vector3 position{0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A handle >= 0, or -1 when the device has no more.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void SetClip(int voice, const AudioClip* clip) = 0;
    virtual void Configure(int voice, const VoiceSettings& settings) = 0;
    // Start runs from `offset` seconds; Cue waits there for Resume. Pause keeps the play head,
    // Resume runs on from it.
    virtual void Start(int voice, float offset) = 0;
    virtual void Cue(int voice, float offset) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    // Reached the end of a clip that does not loop.
    virtual bool Ended(int voice) = 0;
    virtual float Position(int voice) = 0;
    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up,
                             float gain) = 0;
    // Forgets an uploaded clip (the clip is going).
    virtual void ReleaseClip(const AudioClip& clip) = 0;
    virtual void Advance(float) {}
    virtual bool Render(std::span<float>) { return false; }
};

// Made by AudioDevice::Open; null when the output cannot be opened.
std::unique_ptr<AudioBackend> MakeOpenALBackend(bool loopback, int frequency, std::string& error);
std::unique_ptr<AudioBackend> MakeNullBackend();

// The open device's backend and its generation (internal).
AudioBackend* CurrentBackend();
int CurrentGeneration();

} // namespace engine
