// OpenAL Soft: the system's output or a loopback device rendered on demand.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// A voice is an index into _sources, where 0 marks a free slot. Buffers belong to the backend and
// are shared by the voices that play the same clip.
class OpenALBackend final : public AudioBackend {
public:
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, both need
    // the current context, and the device can close only after its context is gone. The null
    // checks cover an Open() that failed halfway.
    ~OpenALBackend() override {
        if (_context) {
            for (ALuint s : _sources)
                if (s) alDeleteSources(1, &s);
            for (ALuint b : _buffers) alDeleteBuffers(1, &b);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(_context);
        }
        if (_device) alcCloseDevice(_device);
    }

    bool Open(bool loopback, int frequency, std::string& error) {
        if (loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
                error = "no ALC_SOFT_loopback";
                return false;
            }
            // Extension functions have to be looked up by name at run time. A non-null _render
            // also marks the backend as a loopback one, which Render() relies on.
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            _render =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            if (!open || !_render) {
                error = "ALC_SOFT_loopback functions missing";
                return false;
            }
            _device = open(nullptr);
            if (!_device) {
                error = "the loopback device did not open";
                return false;
            }
            // Key and value pairs closed by a 0. Stereo floats are what Render() assumes about its
            // output span.
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         frequency,
                                         0};
            _context = alcCreateContext(_device, attributes);
        } else {
            // The sound libraries print their own lines when a machine has no output; the game says
            // it once in its log instead.
            {
                const int saved = ::dup(STDERR_FILENO);
                const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
                // Redirects only when the old descriptor was saved, since it could not be put back
                // otherwise. Standard error belongs to the whole process, so other threads' lines
                // are dropped too while the device opens.
                if (saved >= 0 && quiet >= 0) ::dup2(quiet, STDERR_FILENO);
                _device = alcOpenDevice(nullptr);
                if (saved >= 0) {
                    ::dup2(saved, STDERR_FILENO);
                    ::close(saved);
                }
                if (quiet >= 0) ::close(quiet);
            }
            if (!_device) {
                error = "no output device";
                return false;
            }
            _context = alcCreateContext(_device, nullptr);
        }
        if (!_context || !alcMakeContextCurrent(_context)) {
            error = "no context on the device";
            return false;
        }
        // Clamped means that a source nearer than its reference distance gets no louder.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return true;
    }

    int CreateVoice() override {
        ALuint source = 0;
        // Clears any earlier error, which would otherwise be read below as a failure to make this
        // source.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR || source == 0) return -1;
        for (std::size_t i = 0; i < _sources.size(); ++i)
            if (_sources[i] == 0) {
                _sources[i] = source;
                return static_cast<int>(i);
            }
        _sources.push_back(source);
        return static_cast<int>(_sources.size() - 1);
    }
    void DestroyVoice(int voice) override {
        ALuint& s = Source(voice);
        alSourceStop(s);
        // Detaches the clip's buffer, which outlives the voice and may be used by others.
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
        s = 0;
    }
    void SetClip(int voice, const AudioClip* clip) override {
        ALuint s = Source(voice);
        // OpenAL rejects a buffer change on a playing or paused source.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, clip ? static_cast<ALint>(Upload(*clip)) : 0);
    }
    void Configure(int voice, const VoiceSettings& v) override {
        ALuint s = Source(voice);
        alSourcef(s, AL_GAIN, v.gain);
        alSourcef(s, AL_PITCH, v.pitch);
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (v.positional) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, -v.position.x, v.position.y, v.position.z);
            alSourcef(s, AL_REFERENCE_DISTANCE, 10);
            // The blend weakens the fall-off with distance. At distance 20 a rolloff of 1 gives 10
            // / (10 + 1 * 10) = 0.5 of the gain, and a rolloff of 0.5 gives 10 / (10 + 0.5 * 10),
            // about 0.67.
            alSourcef(s, AL_ROLLOFF_FACTOR, v.rolloff);
        } else {
            // A relative source at the origin sits on the listener and moves with it, so neither
            // distance nor direction changes the sound.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        }
    }
    void Start(int voice, float offset) override {
        Cue(voice, offset);
        alSourcePlay(Source(voice));
    }
    // An offset set on a rewound source applies when it plays.
    void Cue(int voice, float offset) override {
        ALuint s = Source(voice);
        // Rewinding puts the source in AL_INITIAL, so a cued voice does not read as ended and
        // Resume() can start it.
        alSourceRewind(s);
        alSourcef(s, AL_SEC_OFFSET, offset);
    }
    void Pause(int voice) override {
        ALint state = 0;
        alGetSourcei(Source(voice), AL_SOURCE_STATE, &state);
        // A stopped source stays stopped, so Ended() still reports its end after a pause.
        if (state == AL_PLAYING) alSourcePause(Source(voice));
    }
    void Resume(int voice) override {
        ALint state = 0;
        alGetSourcei(Source(voice), AL_SOURCE_STATE, &state);
        // AL_INITIAL is a cued voice that has not played yet. AL_STOPPED is left out because
        // playing it would restart a finished sound from the beginning.
        if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(Source(voice));
    }
    void Stop(int voice) override { alSourceStop(Source(voice)); }
    bool Ended(int voice) override {
        ALint state = 0;
        alGetSourcei(Source(voice), AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }
    float Position(int voice) override {
        ALfloat offset = 0;
        alGetSourcef(Source(voice), AL_SEC_OFFSET, &offset);
        return offset;
    }
    void SetListener(const Vector3& p, const Vector3& f, const Vector3& u, float gain) override {
        // Our world is left-handed, OpenAL's right-handed: everything is mirrored in X on the way in.
        alListener3f(AL_POSITION, -p.x, p.y, p.z);
        const ALfloat orientation[] = {-f.x, f.y, f.z, -u.x, u.y, u.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, gain);
    }
    void ReleaseClip(const AudioClip& clip) override {
        for (std::size_t i = 0; i < _buffers.size(); ++i)
            if (_buffers[i] == clip.deviceBuffer) {
                alDeleteBuffers(1, &_buffers[i]);
                _buffers.erase(_buffers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    bool Render(std::span<float> out) override {
        if (!_render) return false;
        // The call counts frames, not floats: a span of 512 floats is 256 stereo frames.
        _render(_device, out.data(), static_cast<ALCsizei>(out.size() / 2));
        return true;
    }

private:
    // The reference lasts only until CreateVoice() adds a slot.
    ALuint& Source(int voice) { return _sources[static_cast<std::size_t>(voice)]; }
    ALuint Upload(const AudioClip& clip) {
        // The buffer handle is cached on the clip and counts only for the generation that made it;
        // after a change the clip is uploaded again.
        if (clip.deviceGeneration == CurrentGeneration() && clip.deviceBuffer) return clip.deviceBuffer;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        auto data = clip.data();
        std::vector<std::int16_t> silence;
        if (data.empty()) {
            // A clip without data still gets a buffer of its full length, so it ends on time: 100
            // samples in 2 channels become 200 zeros. The minimum of 1 keeps the buffer from being
            // empty.
            silence.assign(static_cast<std::size_t>(std::max(1, clip.samples() * clip.channels())), 0);
            data = silence;
        }
        // alBufferData copies the samples, so silence, which data may point into, only has to last
        // until this call. OpenAL gives a position to mono buffers but plays stereo ones unplaced.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size_bytes()), clip.frequency());
        _buffers.push_back(buffer);
        clip.deviceBuffer = buffer;
        clip.deviceGeneration = CurrentGeneration();
        return buffer;
    }

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    LPALCRENDERSAMPLESSOFT _render = nullptr;
    std::vector<ALuint> _sources;
    std::vector<ALuint> _buffers;
};

} // namespace

std::unique_ptr<AudioBackend> MakeOpenALBackend(bool loopback, int frequency, std::string& error) {
    auto backend = std::make_unique<OpenALBackend>();
    // On failure the caller gets null and the reason in error, while the destructor frees whatever
    // Open() had already acquired.
    if (!backend->Open(loopback, frequency, error)) return nullptr;
    return backend;
}

} // namespace engine
