// The silent device: play heads move with the time it is given, so sounds end when they would.
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// A voice is an index into _voices, and a destroyed one leaves its slot for reuse, so the other
// indices stay valid. Time passes only in Advance().
class NullBackend final : public AudioBackend {
public:
    int CreateVoice() override {
        for (std::size_t i = 0; i < _voices.size(); ++i)
            if (!_voices[i].used) {
                // A reused slot drops the last holder's clip length, loop flag and pitch.
                _voices[i] = Voice{};
                _voices[i].used = true;
                return static_cast<int>(i);
            }
        _voices.push_back(Voice{});
        _voices.back().used = true;
        return static_cast<int>(_voices.size() - 1);
    }
    void DestroyVoice(int voice) override { At(voice).used = false; }
    void SetClip(int voice, const AudioClip* clip) override {
        Voice& v = At(voice);
        v.length = clip ? clip->length() : 0;
        v.running = false;
        v.ended = false;
        v.position = 0;
    }
    void Configure(int voice, const VoiceSettings& s) override {
        At(voice).pitch = s.pitch;
        At(voice).loop = s.loop;
    }
    void Start(int voice, float offset) override {
        Voice& v = At(voice);
        v.position = offset;
        v.running = v.length > 0;
        // Without a clip or with an empty one, the voice counts as ended at once.
        v.ended = !v.running;
    }
    void Cue(int voice, float offset) override {
        // Start() sets the position and the ended flag; clearing running then holds the play head
        // there until Resume().
        Start(voice, offset);
        At(voice).running = false;
    }
    void Pause(int voice) override { At(voice).running = false; }
    void Resume(int voice) override {
        Voice& v = At(voice);
        // An ended voice stays ended until Start(), Cue() or SetClip() resets it.
        if (!v.ended) v.running = true;
    }
    void Stop(int voice) override {
        At(voice).running = false;
        At(voice).position = 0;
    }
    bool Ended(int voice) override { return At(voice).ended; }
    float Position(int voice) override { return At(voice).position; }
    void SetListener(const Vector3&, const Vector3&, const Vector3&, float) override {}
    void ReleaseClip(const AudioClip&) override {}
    void Advance(float dt) override {
        for (Voice& v : _voices) {
            if (!v.used || !v.running) continue;
            // Pitch scales time: 0.5 s at pitch 2 moves the head by 1 s.
            v.position += dt * v.pitch;
            if (v.position < v.length) continue;
            if (v.loop && v.length > 0) {
                // The overshoot carries into the next round: in a 2 s loop, a head reaching 2.25
                // goes to 0.25, even if one step spans several rounds.
                v.position = std::fmod(v.position, v.length);
            } else {
                v.position = 0;
                v.running = false;
                v.ended = true;
            }
        }
    }

private:
    struct Voice {
        bool used = false;
        bool running = false;
        bool ended = false;
        bool loop = false;
        float length = 0;
        float position = 0;
        float pitch = 1;
    };
    // The reference lasts only until CreateVoice() grows the vector.
    Voice& At(int voice) { return _voices[static_cast<std::size_t>(voice)]; }
    std::vector<Voice> _voices;
};

} // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() {
    return std::make_unique<NullBackend>();
}

} // namespace engine
