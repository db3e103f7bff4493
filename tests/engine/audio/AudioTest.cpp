/*
 * Checks playback by rendering the mix through the loopback device and measuring the loudness and
 * zero crossings of its left channel, next to the play state the sources report. Where a fixture
 * test needs time to pass it calls Render, which for each 1/60 s frame mixes output and then
 * updates the device. The device and the listener's pause are static state, so a test that opens
 * the device also closes it. Two tests stand outside the fixture: one opens the silent null device
 * and moves time with Update, the other writes a clip as WAV and reads its bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "TestTempDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/LoopbackRender.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

using audiotest::Sine;

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Log::SetConsoleSink(false);
        // ASSERT macros cannot be used in a constructor, so a missing loopback device is recorded
        // as a failure and the test body still runs.
        if (AudioDevice::Open(AudioOutput::Loopback) != AudioOutput::Loopback) ADD_FAILURE() << "no loopback";
        AudioListener::SetPause(false);
        listener = &scene.CreateGameObject("Listener").AddComponent<AudioListener>();
    }
    // The body runs before the scene member is destroyed, so the sources are torn down after the
    // device has closed.
    ~AudioTest() override {
        AudioListener::SetPause(false);
        AudioDevice::Close();
    }

    // Gives every source its own object, so several can sound at once. The scene owns the
    // component, and the reference holds until the fixture goes.
    AudioSource& Source(std::shared_ptr<AudioClip> clip) {
        auto& source = scene.CreateGameObject("Source").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }
    // The qualified name matters: a plain Render here would find this member again.
    audiotest::Mix Render(float seconds) { return audiotest::Render(seconds); }

    Scene scene{"Audio"};
    AudioListener* listener = nullptr;
};

TEST_F(AudioTest, AClipSoundsAtItsVolumeAndPitch) {
    auto& source = Source(Sine(440, 2));
    source.Play();
    Render(0.05f); // past the start ramp
    const audiotest::Mix full = Render(0.25f);
    // A 440 Hz tone crosses zero twice a period, hence 880 a second; at pitch 2 below it is 1760.
    EXPECT_NEAR(full.CrossingRate(), 880, 20);
    EXPECT_GT(full.Rms(), 0.1f);

    source.SetVolume(0.5f);
    // Discards about three frames, so the change of volume does not leak into the measured
    // stretch.
    Render(0.05f);
    const audiotest::Mix half = Render(0.25f);
    EXPECT_NEAR(half.Rms() / full.Rms(), 0.5f, 0.03f);

    source.SetPitch(2);
    Render(0.05f);
    EXPECT_NEAR(Render(0.25f).CrossingRate(), 1760, 40);
}

TEST_F(AudioTest, PausesSilenceAndKeepThePlayHead) {
    auto& source = Source(Sine(300, 3));
    source.Play();
    Render(0.5f);
    const float before = source.time();
    EXPECT_NEAR(before, 0.5f, 0.05f);

    AudioListener::SetPause(true);
    Render(0.05f);
    EXPECT_LT(Render(0.3f).Rms(), 1e-4f);
    // The listener's pause leaves the source playing, unlike the source's own Pause further down,
    // which turns isPlaying off. The head stays near 0.5 s although about 0.35 s more was
    // rendered.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), before, 0.05f);

    // A source told to ignore the listener's pause goes on.
    auto& click = Source(Sine(1000, 1));
    click.ignoreListenerPause = true;
    click.Play();
    EXPECT_GT(Render(0.2f).Rms(), 0.1f);
    // Stopped so that the sound measured after the pause can come from the first source alone.
    click.Stop();

    AudioListener::SetPause(false);
    Render(0.05f);
    EXPECT_GT(Render(0.2f).Rms(), 0.1f);

    // Pitch 0 halts the play head too, and so does the source's own pause.
    source.SetPitch(0);
    const float halted = source.time();
    EXPECT_LT(Render(0.3f).Rms(), 1e-3f);
    EXPECT_NEAR(source.time(), halted, 0.03f);
    source.SetPitch(1);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(Render(0.2f).Rms(), 1e-3f);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, ALoopedClipLoopsAndAnUnloopedOneEnds) {
    auto& looped = Source(Sine(500, 0.1f));
    looped.SetLoop(true);
    looped.Play();
    // Four lengths of the 0.1 s clip, so sound after this proves that it wrapped round.
    Render(0.4f);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_GT(Render(0.2f).Rms(), 0.1f);
    // Silenced first, or the loop would still be heard in the silence check at the end.
    looped.Stop();

    auto& once = Source(Sine(500, 0.1f));
    once.Play();
    Render(0.3f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_LT(Render(0.2f).Rms(), 1e-4f);
}

TEST_F(AudioTest, PlayStartsAtTheTimeSetAndMixerGroupsScale) {
    auto& source = Source(Sine(440, 2));
    // Set before Play, which must keep it: 1.5 s plus 0.2 s rendered gives 1.7, where a head reset
    // by Play would read 0.2. The later renders bring it to about 1.95 s of the 2 s clip, so
    // longer ones would run into its end.
    source.SetTime(1.5f);
    source.Play();
    Render(0.2f);
    EXPECT_NEAR(source.time(), 1.7f, 0.05f);

    AudioMixerGroup* group = AudioMixerGroup::Get("TestGroup");
    EXPECT_EQ(group, AudioMixerGroup::Get("TestGroup"));
    const float full = Render(0.1f).Rms();
    source.SetOutputAudioMixerGroup(group);
    group->SetVolume(0.25f);
    Render(0.05f);
    EXPECT_NEAR(Render(0.1f).Rms() / full, 0.25f, 0.03f);
    // Get returns the same group for the same name, so the volume is put back rather than left at
    // 0.25.
    group->SetVolume(1);
}

TEST_F(AudioTest, BeyondTheVoicesTheLeastImportantSoundGivesWay) {
    auto clip = Sine(200, 5, 0.01f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < AudioSource::MaxVoices; ++i) {
        AudioSource& s = Source(clip);
        // A larger number means less important. Source 3, at 250, is the one that must yield when
        // the voices run out.
        s.SetPriority(i == 3 ? 250 : 100);
        s.Play();
        sources.push_back(&s);
    }
    EXPECT_EQ(AudioDevice::VoicesInUse(), AudioSource::MaxVoices);
    AudioSource& important = Source(clip);
    important.SetPriority(10);
    important.Play();
    EXPECT_TRUE(important.isPlaying());
    EXPECT_FALSE(sources[3]->isPlaying());
    AudioSource& minor = Source(clip);
    // Less important than every source now playing (10 and 100), so it gets no voice and displaces
    // nothing.
    minor.SetPriority(256);
    minor.Play();
    EXPECT_FALSE(minor.isPlaying());
    EXPECT_EQ(AudioDevice::VoicesInUse(), AudioSource::MaxVoices);
}

TEST(AudioNullDeviceTest, HeadlessRunsSilentlySaysSoOnceAndSoundsStillEnd) {
    LogCapture log;
    Application::isHeadless = true;
    EXPECT_EQ(AudioDevice::Open(AudioOutput::Default), AudioOutput::Null);
    // The second Open gives the null device again, but the log must still hold one warning.
    EXPECT_EQ(AudioDevice::Open(AudioOutput::Default), AudioOutput::Null);
    Application::isHeadless = false;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("runs silently"));

    Scene scene("Null");
    auto& source = scene.CreateGameObject("S").AddComponent<AudioSource>();
    source.SetClip(Sine(440, 0.5f));
    source.Play();
    std::vector<float> out(64);
    EXPECT_FALSE(AudioDevice::Render(out));
    AudioDevice::Update(0.3f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
    source.SetPitch(0);
    AudioDevice::Update(0.3f);
    EXPECT_TRUE(source.isPlaying());
    source.SetPitch(1);
    // With pitch 0 the middle update added nothing, so this one takes the head from 0.3 to 0.6 s,
    // past the end of the 0.5 s clip.
    AudioDevice::Update(0.3f);
    EXPECT_FALSE(source.isPlaying());
    AudioDevice::Close();
}

TEST(AudioClipTest, WavFilesHoldTheSamples) {
    testkit::TempDir dir;
    // Four interleaved values in two channels make two samples per channel, which is what
    // samples() and length() count.
    auto clip = AudioClip::Create("c", {0, 1000, -1000, 32767}, 2, 22050);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 22050);
    const std::string path = (dir.path() / "c.wav").string();
    ASSERT_TRUE(clip->WriteWav(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header and four 16-bit values. Being an ASSERT, it also guards the indexing below.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 2); // channels
    // The last value, 32767 or 0x7fff, is stored low byte first.
    EXPECT_EQ(static_cast<unsigned char>(bytes[50]), 0xff);
    EXPECT_EQ(static_cast<unsigned char>(bytes[51]), 0x7f);
    // The directory "no" does not exist, and WriteWav reports failure rather than creating it.
    EXPECT_FALSE(clip->WriteWav((dir.path() / "no" / "such.wav").string()));
}

} // namespace
