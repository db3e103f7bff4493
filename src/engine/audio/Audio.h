#pragma once
// Audio: clips of 16-bit PCM, sources on scene objects, the listener, mixer groups and the output
// device.
//
// [SECTION] index: AudioClip, AudioMixerGroup, AudioSource, AudioListener, AudioDevice
//
// - The device is OpenAL Soft: the system's default output, a loopback device that renders into
//   memory (tests, the WAV tools, benchmarks), or the null device when there is no output or the
//   run is headless. The null device keeps every source's play head moving with real time, so code
//   that waits for a sound to end behaves the same with or without speakers.
// - A source's settings apply at once; its position follows its transform once per frame (late
//   stage). A pitch of 0 halts the play head where it is until the pitch rises again.
// - The listener's pause halts every source that does not ignore it, and keeps their play heads.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// [SECTION] AudioClip

class AudioClip {
public:
    // Interleaved frames of `channels` (1 or 2) samples; empty for a silent stand-in.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency);
    // Float samples in [-1, 1] (clamped), converted to 16 bits.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::span<const float> samples,
                                                int channels, int frequency);
    // A clip of `frames` frames of silence that holds no samples: a stand-in where nothing is heard
    // (the null device).
    static std::shared_ptr<AudioClip> Silent(std::string name, int frames, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    int samples() const { return _frames; }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(_frequency); }
    std::span<const std::int16_t> data() const { return _data; }

    // A 16-bit PCM RIFF file; false when it cannot be written.
    bool WriteWav(const std::string& path) const;

    // Device side (internal): the buffer this clip was uploaded to, per device generation.
    mutable unsigned deviceBuffer = 0;
    mutable int deviceGeneration = -1;

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
    std::string _name;
    std::vector<std::int16_t> _data;
    int _frames = 0;
    int _channels;
    int _frequency;
};

// [SECTION] AudioMixerGroup

// A named output group whose volume scales every source routed to it. Groups live for the run.
class AudioMixerGroup {
public:
    // The group of that name, made on first use; the pointer stays valid for the run.
    static AudioMixerGroup* Get(std::string_view name);

    const std::string& name() const { return _name; }
    float volume() const { return _volume; }
    void SetVolume(float volume);

    explicit AudioMixerGroup(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
    float _volume = 1;
};

// [SECTION] AudioSource

class AudioSource : public Component {
public:
    // The most sources sounding at once; a source played beyond it takes the voice of a source of
    // lower priority (a higher number), or stays silent.
    static constexpr int MaxVoices = 48;

    explicit AudioSource(GameObject& owner);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    // 0 (most important) to 256.
    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority < 0 ? 0 : (priority > 256 ? 256 : priority); }
    // 0 plays as is, 1 fades with distance from the listener.
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    AudioMixerGroup* outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    bool ignoreListenerPause = false;

    // Playback position in seconds of the clip; setting it while stopped sets where Play starts.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing or paused by pitch 0 or the listener; false once a clip that does not loop has ended,
    // after Stop and after Pause.
    bool isPlaying() const;

    void OnDisable() override;

    // The device, every frame and when settings change (internal).
    void Apply();
    void FollowTransform();
    void ReleaseVoice();
    int voice() const { return _voice; }

private:
    bool Sounding() const;
    bool TakeVoice();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    int _priority = 128;
    float _spatialBlend = 0;
    AudioMixerGroup* _group = nullptr;
    bool _playing = false;
    bool _paused = false;
    bool _running = false; // the voice is running on the device
    float _startTime = 0;
    int _voice = -1;
};

// [SECTION] AudioListener

class AudioListener : public Component {
public:
    explicit AudioListener(GameObject& owner);
    ~AudioListener() override;

    // The global pause: every source that does not ignore it halts and keeps its play head.
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float volume);
    // The enabled listener the device hears from (the last enabled one), or null.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

// [SECTION] AudioDevice

enum class AudioOutput {
    None,     // closed
    Default,  // the system's output
    Loopback, // rendered on demand into memory
    Null,     // silent
};

class AudioDevice {
public:
    static constexpr int DefaultFrequency = 44100;

    // Closes any open device first. Default falls back to Null, saying so once in the log, when the
    // run is headless or no output opens. Loopback renders stereo floats at `frequency`; it falls
    // back to Null when the library lacks the extension. Returns the output opened.
    static AudioOutput Open(AudioOutput output, int frequency = DefaultFrequency);
    // Opens the default output unless a device is open already.
    static AudioOutput EnsureOpen();
    static void Close();
    static AudioOutput Current();
    static int Frequency();

    // Loopback only: mixes the next `frames` frames into `out` (interleaved stereo floats, 2 per
    // frame). The null device's play heads also move on. False on another device.
    static bool Render(std::span<float> out);
    // Moves every source on: positions, finished clips, the null device's play heads (the frame loop
    // calls it in the late stage with the real frame time; tests may too).
    static void Update(float realDeltaTime);
    // Sources that hold a voice now.
    static int VoicesInUse();
};

} // namespace engine
