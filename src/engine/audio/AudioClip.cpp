/*
 * Builds clips from 16-bit or float samples and writes them out as WAV files. The factories all
 * end in the private constructor, which settles channels, rate and frame count. Silent then sets
 * the frame count by hand, so WriteWav goes by that count and not by the stored samples. A
 * destroyed clip gives its uploaded buffer back to the device.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {
// Low byte first whatever the host's byte order, as RIFF wants: 0x1234 is written as 34 12.
void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xffff));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : _name(std::move(name)), _data(std::move(samples)), _channels(channels == 2 ? 2 : 1),
      _frequency(frequency > 0 ? frequency : AudioDevice::DefaultFrequency) {
    // A trailing half frame of a stereo clip has no partner: drop it.
    if (_channels == 2 && _data.size() % 2) _data.pop_back();
    _frames = static_cast<int>(_data.size() / static_cast<std::size_t>(_channels));
}

AudioClip::~AudioClip() {
    // A buffer from an earlier generation went with its device, and its number could now name
    // another clip's buffer.
    if (deviceBuffer && deviceGeneration == CurrentGeneration())
        if (AudioBackend* backend = CurrentBackend()) backend->ReleaseClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, int frames, int channels, int frequency) {
    auto clip = Create(std::move(name), {}, channels, frequency);
    clip->_frames = frames > 0 ? frames : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::span<const float> samples,
                                                int channels, int frequency) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

bool AudioClip::WriteWav(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto values = static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels);
    const auto bytes = static_cast<std::uint32_t>(values * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size leaves out the first 8 bytes: 100 mono frames hold 200 bytes of data, so 236 is
    // written.
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, static_cast<std::uint16_t>(_channels));
    Put32(f, static_cast<std::uint32_t>(_frequency));
    Put32(f, static_cast<std::uint32_t>(_frequency * _channels * 2));
    Put16(f, static_cast<std::uint16_t>(_channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (std::size_t i = 0; i < values; ++i)
        Put16(f, static_cast<std::uint16_t>(i < _data.size() ? _data[i] : 0));
    // Read before fclose, which ends the stream; fclose can itself fail while flushing the last
    // bytes.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace engine
