/*
 * Owns the one open audio device and keeps sources, listener and mixer groups in step with it.
 * Open closes the previous backend and makes the requested one, or the null one if that fails.
 * Clips compare the generation number to tell whether their uploaded buffer belongs to the current
 * device. In the late stage Update advances the backend, then moves the sources that hold a voice,
 * then the listener.
 */
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
namespace {
struct DeviceState {
    std::unique_ptr<AudioBackend> backend;
    AudioOutput output = AudioOutput::None;
    int frequency = AudioDevice::DefaultFrequency;
    // Goes up on opening and on closing, so replacing an open device takes it from 1 to 3.
    int generation = 0;
    int voices = 0;
    bool toldSilent = false;
};
// Kept for the whole run: clips and sources held by other statics may go after it.
DeviceState& D() {
    static auto* d = new DeviceState;
    return *d;
}

// Positions follow their objects after every late update; the frame's real time moves the null
// device's play heads.
[[maybe_unused]] const int g_audioSystem = FrameLoop::AddSystem(
    Stage::Late, [](float) { AudioDevice::Update(Time::unscaledDeltaTime); }, 1000);
} // namespace

std::vector<AudioSource*>& AudioRegistry::Sources() {
    static auto* sources = new std::vector<AudioSource*>;
    return *sources;
}

int& AudioRegistry::VoiceCount() {
    return D().voices;
}

void AudioRegistry::PlaceListener() {
    AudioBackend* backend = CurrentBackend();
    if (!backend) return;
    if (AudioListener* l = AudioListener::Active()) {
        const Transform& t = l->transform();
        backend->SetListener(t.position(), t.forward(), t.up(), AudioListener::volume());
    } else {
        // With no active listener the device hears from the origin, facing +z, and the global
        // volume still applies.
        backend->SetListener(Vector3{0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}, AudioListener::volume());
    }
}

AudioBackend* CurrentBackend() {
    return D().backend.get();
}

int CurrentGeneration() {
    return D().generation;
}

AudioMixerGroup* AudioMixerGroup::Get(std::string_view name) {
    // Each group sits behind its own pointer, so the addresses handed out survive a rehash of the
    // map.
    static auto& groups = *new std::unordered_map<std::string, std::unique_ptr<AudioMixerGroup>>;
    auto it = groups.find(std::string(name));
    if (it == groups.end())
        it = groups.emplace(std::string(name), std::make_unique<AudioMixerGroup>(std::string(name))).first;
    return it->second.get();
}

void AudioMixerGroup::SetVolume(float volume) {
    _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    for (AudioSource* s : AudioRegistry::Sources())
        if (s->outputAudioMixerGroup() == this) s->Apply();
}

AudioOutput AudioDevice::Open(AudioOutput output, int frequency) {
    Close();
    DeviceState& d = D();
    d.frequency = frequency > 0 ? frequency : DefaultFrequency;
    if (output == AudioOutput::None) return AudioOutput::None;
    std::string error;
    // Only Default is refused in a headless run; Loopback still renders into memory.
    if (output == AudioOutput::Default && Application::isHeadless) {
        error = "headless run";
    } else if (output != AudioOutput::Null) {
        d.backend = MakeOpenALBackend(output == AudioOutput::Loopback, d.frequency, error);
    }
    if (d.backend) {
        d.output = output;
    } else {
        // Asking for Null is not a failure, so it gives no warning.
        if (output != AudioOutput::Null && !d.toldSilent) {
            Log::Warning("AudioDevice:: " + error + "; the game runs silently");
            d.toldSilent = true;
        }
        d.backend = MakeNullBackend();
        d.output = AudioOutput::Null;
    }
    ++d.generation;
    AudioRegistry::PlaceListener();
    return d.output;
}

AudioOutput AudioDevice::EnsureOpen() {
    if (D().output != AudioOutput::None) return D().output;
    return Open(AudioOutput::Default);
}

void AudioDevice::Close() {
    DeviceState& d = D();
    if (!d.backend) return;
    // Voices are released while the backend that made them still exists; resetting it first would
    // leave the sources holding handles to nothing.
    for (AudioSource* s : AudioRegistry::Sources()) s->ReleaseVoice();
    d.voices = 0;
    d.backend.reset();
    d.output = AudioOutput::None;
    ++d.generation;
}

AudioOutput AudioDevice::Current() {
    return D().output;
}

int AudioDevice::Frequency() {
    return D().frequency;
}

bool AudioDevice::Render(std::span<float> out) {
    AudioBackend* backend = CurrentBackend();
    return backend && backend->Render(out);
}

void AudioDevice::Update(float realDeltaTime) {
    AudioBackend* backend = CurrentBackend();
    if (!backend) return;
    backend->Advance(realDeltaTime);
    for (AudioSource* s : AudioRegistry::Sources())
        if (s->voice() >= 0) s->FollowTransform();
    AudioRegistry::PlaceListener();
}

int AudioDevice::VoicesInUse() {
    return D().voices;
}

} // namespace engine
