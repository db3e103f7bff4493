/*
 * Keeps the enabled listeners in a list where the one enabled last is the active one. The pause
 * flag and the volume belong to no single listener: a changed pause is applied to every registered
 * source, and a new volume goes to the device through the registry.
 */
#include <algorithm>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRegistry.h"

namespace engine {
namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
bool g_pause = false;
float g_volume = 1;
} // namespace

AudioListener::AudioListener(GameObject& owner) : Component(owner) {}

AudioListener::~AudioListener() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool AudioListener::pause() {
    return g_pause;
}

void AudioListener::SetPause(bool paused) {
    if (g_pause == paused) return;
    g_pause = paused;
    for (AudioSource* s : AudioRegistry::Sources()) s->Apply();
}

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    g_volume = std::max(0.0f, volume);
    AudioRegistry::PlaceListener();
}

AudioListener* AudioListener::Active() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void AudioListener::OnEnable() {
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    auto& v = Enabled();
    // Listeners may leave in any order: with A, B and C enabled, disabling B keeps C active, and
    // disabling C then falls back to A.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

} // namespace engine
