/*
 * Tests the way from sound asset text to samples. Malformed event, score and settings text goes to
 * the parsers, and the message of the exception is compared. With the null device open, the JSON
 * events in the audio folder must then load with a length but without any synthesis. The last
 * tests call the effect and music renderers directly and measure the samples, so they need no
 * SoundWorld. The first two build one before anything else, because it clears the library and
 * opens the null device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "SoundTestWorld.h"
#include "engine/core/Resources.h"
#include "game/presentation/audio/MusicScore.h"
#include "game/presentation/audio/MusicSettings.h"
#include "game/presentation/audio/MusicSynth.h"
#include "game/presentation/audio/SfxRecipes.h"
#include "game/presentation/audio/Synth.h"

using namespace game;

namespace {

// Turns a thrown AssetError into its message. If nothing is thrown the result is "no error", which
// begins like none of the expected messages, so a wrongly accepted entry fails in the same
// comparison. Other exception types are not caught here.
std::string AssetErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "no error";
}

// `fields` is pasted right after the Arrangement value, so it must be empty or start with a comma.
// It may repeat a key that is already there: the "A B" arrangement case relies on the later value
// being the one that counts.
std::string Score(const std::string& fields) {
    return R"({"Instruments": [{"Name": "keys", "Voice": "Marimba"}, {"Name": "kit", "Voice": "Drums"}],
        "Patterns": [{"Name": "A", "Steps": 4, "Tracks": [{"Instrument": "keys", "Notes": "C4 . E4+G4 -"}]}],
        "Arrangement": "A")" +
           fields + "}";
}

// A score of one instrument and one pattern of `steps` with one track.
std::string OneTrack(const char* voice, const char* instrument, int steps, const std::string& notes) {
    // The one instrument is named "keys", so any other `instrument` makes the track refer to one
    // that does not exist. The pieces are pasted in without escaping and must hold no quotes or
    // backslashes.
    return std::string(R"({"Instruments": [{"Name": "keys", "Voice": ")") + voice +
           R"("}], "Arrangement": "A", "Patterns": [{"Name": "A", "Steps": )" + std::to_string(steps) +
           R"(, "Tracks": [{"Instrument": ")" + instrument + R"(", "Notes": ")" + notes + R"("}]}]})";
}

TEST(AudioAssetsTest, EveryBadEntryStopsWithOneLineNamingTheFileAndTheEntry) {
    audiotest::SoundWorld world(engine::AudioOutput::Null);
    // The inner lambda holds its own copy of the text, as the parsers run later, in the loop, when
    // the temporary strings of the table are gone.
    auto event = [](std::string text) { return [text] { AudioLibrary::Parse(text, "e.json"); }; };
    auto score = [](std::string text) { return [text] { MusicScore::Parse(text, "s.json"); }; };
    // One character over the limit, and also a single run that is no match for the pattern's four
    // steps. The case expects the complaint about length, so that check has to come before the
    // notes are split and counted.
    const std::string longNotes(MusicScore::MaxNotesText + 1, '-');
    const std::string manyClips = [] {
        std::string s;
        // The `<=` gives one name more than allowed, 17 for the limit of 16 in the expected
        // message. The name itself is a valid sound, so only the count can be wrong.
        for (std::size_t i = 0; i <= AudioLibrary::MaxClips; ++i) s += "button_click ";
        return s;
    }();
    struct Case {
        std::function<void()> parse;
        const char* starts;
    };
    // `starts` has to cover the file name, the JSON path of the entry and the beginning of the
    // reason. What follows it in the message is left open.
    const Case cases[] = {
        {event(R"({"Clips": )"), "e.json: malformed JSON"},
        {event(R"({})"), "e.json: /Clips: required"},
        {event(R"({"Clips": "no_such_sound"})"), "e.json: /Clips: no sound named \"no_such_sound\""},
        {event(R"({"Clips": "button_click:x"})"), "e.json: /Clips: no sound named"},
        {event(R"({"Clips": ")" + manyClips + R"("})"), "e.json: /Clips: more than 16 clips"},
        {event(R"({"Clips": "button_click", "Volume": [1, 0.5]})"), "e.json: /Volume: expected 0 <= min"},
        {event(R"({"Clips": "button_click", "Pitch": [1]})"), "e.json: /Pitch: expected [min, max]"},
        {event(R"({"Clips": "button_click", "Priority": 300})"), "e.json: /Priority: must be 0 to 256"},
        {event(R"({"Clips": "button_click", "SpatialBlend": "far"})"),
         "e.json: /SpatialBlend: expected a number"},
        {event(R"({"Clips": "audio/music/none"})"), "audio/music/none: file not found"},
        {score(Score(R"(, "Tempo": 500)")), "s.json: /Tempo: must be 40 to 240"},
        {score(R"({"Instruments": [], "Patterns": [], "Arrangement": ""})"),
         "s.json: /Arrangement: plays no pattern"},
        {score(Score(R"(, "Arrangement": "A B")")), "s.json: /Arrangement: no pattern \"B\""},
        {score(R"({"Instruments": [{"Name": "x", "Voice": "Tuba"}], "Patterns": [], "Arrangement": "A"})"),
         "s.json: /Instruments/0/Voice: unknown name \"Tuba\""},
        {score(OneTrack("Pad", "keys", 4, "C4 H4 . -")),
         "s.json: /Patterns/0/Tracks/0/Notes: \"H4\" is not a note"},
        {score(OneTrack("Pad", "keys", 4, "C4 . -")),
         "s.json: /Patterns/0/Tracks/0/Notes: has 3 steps, the pattern 4"},
        {score(OneTrack("Drums", "keys", 2, "k q")),
         "s.json: /Patterns/0/Tracks/0/Notes: \"q\" is not a drum"},
        {score(OneTrack("Pad", "bass", 4, "- - - -")),
         "s.json: /Patterns/0/Tracks/0/Instrument: no instrument \"bass\""},
        {score(OneTrack("Pad", "keys", 4, longNotes)),
         "s.json: /Patterns/0/Tracks/0/Notes: longer than 2048"},
        {score(R"({"Tempo": 40, "StepsPerBeat": 1, "Instruments": [], "Arrangement": ")" +
               [] {
                   // 128 plays of 512 steps make 65536 beats at one step a beat. At tempo 40 a
                   // beat lasts 1.5 s, so the piece would take 98304 s against the 240 allowed,
                   // while tempo and pattern are each acceptable alone.
                   std::string a;
                   for (int i = 0; i < 128; ++i) a += "A ";
                   return a;
               }() +
               R"(", "Patterns": [{"Name": "A", "Steps": 512, "Tracks": []}]})"),
         "s.json: /Arrangement: longer than 240 s"},
        {[] { MusicSettings::Parse(R"({"MusicSceneList": [{"MusicTrack": "button_click"}]})", "m.json"); },
         "m.json: /MusicSceneList/0/SceneId: required"},
        {[] { MusicSettings::Parse(R"({"TrackFadeoutTime": -1})", "m.json"); },
         "m.json: /TrackFadeoutTime: must be 0 to 30"},
    };
    for (const Case& c : cases) {
        const std::string message = AssetErrorOf(c.parse);
        SCOPED_TRACE(message);
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // for a prefix and npos for anything else.
        EXPECT_EQ(message.rfind(c.starts, 0), 0u);
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST(AudioAssetsTest, OnTheNullDeviceEveryAuthoredSoundLoadsAsSilenceOfItsLengthWithoutSynthesis) {
    audiotest::SoundWorld world(engine::AudioOutput::Null);
    int events = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / "audio")) {
        // The iterator does not go into subfolders, so what lies under audio/music is not loaded
        // as an event.
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto event = AudioLibrary::Load(entry.path().stem().string());
        ASSERT_GT(event->TotalLength(), 0.05f);
        ++events;
    }
    // Without a lower bound the test would also pass on a folder with no events in it, as the loop
    // would check nothing.
    EXPECT_GE(events, 18);
    const MusicSettings music = MusicSettings::Load();
    ASSERT_NE(music.TrackFor("MainMenu"), nullptr);
    ASSERT_NE(music.TrackFor("Match"), nullptr);
    EXPECT_EQ(music.TrackFor("GameOver"), nullptr);
    EXPECT_NEAR(music.TrackFor("Match")->TotalLength(),
                MusicScore::Load("audio/music/match_theme").LengthSeconds(), 0.01f);
    // The counter is read after the events and the music have been loaded, so it covers both.
    EXPECT_EQ(AudioLibrary::SynthMilliseconds(), 0);
    auto click = std::dynamic_pointer_cast<SimpleAudioEvent>(AudioLibrary::Load("button_click"));
    // The clip reports a length although it holds no samples: on this device silence is kept as a
    // duration alone.
    EXPECT_TRUE(click->Clips[0]->data().empty());
}

// Peak and rms are taken over all channels together, the offset for each channel apart, with room
// for two.
struct Levels {
    float peak = 0, rms = 0, dc[2] = {0, 0};
};
// Samples are interleaved, so sample i belongs to channel i % channels. The stereo samples 0.5,
// -0.5, 0.5, -0.5 give peak 0.5, rms 0.5 and offsets 0.5 and -0.5. The sums are doubles, since a
// float would lose small terms over a long track. The sound needs one or two channels; an empty
// one gives NaN, which fails the comparisons made on it.
Levels Measure(const SynthesizedSound& s) {
    Levels l;
    double sum = 0, mean[2] = {0, 0};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        l.peak = std::max(l.peak, std::abs(s.samples[i]));
        sum += static_cast<double>(s.samples[i]) * s.samples[i];
        mean[i % static_cast<std::size_t>(s.channels)] += s.samples[i];
    }
    const double frames = static_cast<double>(s.samples.size()) / s.channels;
    l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.samples.size())));
    for (int c = 0; c < s.channels; ++c) l.dc[c] = static_cast<float>(mean[c] / frames);
    return l;
}

TEST(AudioAssetsTest, EverySoundIsMadeWithoutClippingOrOffsetAtItsLength) {
    for (std::string_view name : SfxRecipes::Names())
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(std::string(name) + ":" + std::to_string(variant));
            const auto sound = SfxRecipes::Render(name, variant);
            ASSERT_TRUE(sound);
            const Levels l = Measure(*sound);
            EXPECT_LT(l.peak, 0.95f);
            EXPECT_GT(l.rms, 0.02f);
            for (int c = 0; c < sound->channels; ++c) EXPECT_LT(std::abs(l.dc[c]), 2e-3f);
            // The length is looked up by name only, so all variants of a sound must have the same
            // number of frames.
            EXPECT_EQ(sound->samples.size() / static_cast<std::size_t>(sound->channels),
                      static_cast<std::size_t>(synth::Frames(*SfxRecipes::Length(name))));
        }
    // An unknown name gives an empty result here, not an exception.
    EXPECT_FALSE(SfxRecipes::Render("no_such", 0));
    // The engine loop joins its end to its start without a step.
    const auto hum = SfxRecipes::Render("engine_hum", 0)->samples;
    float largestStep = 0;
    // The biggest jump between neighbouring samples is the measure for the seam: going from the
    // last sample back to the first may not jump further than the sound does anyway.
    for (std::size_t i = 1; i < hum.size(); ++i)
        largestStep = std::max(largestStep, std::abs(hum[i] - hum[i - 1]));
    EXPECT_LE(std::abs(hum.front() - hum.back()), largestStep);

    for (const char* path : {"audio/music/menu_theme", "audio/music/match_theme"}) {
        SCOPED_TRACE(path);
        const MusicScore score = MusicScore::Load(path);
        const SynthesizedSound track = MusicSynth::Render(score);
        ASSERT_EQ(track.channels, 2);
        EXPECT_EQ(track.samples.size() / 2, static_cast<std::size_t>(synth::Frames(score.LengthSeconds())));
        EXPECT_GE(score.LengthSeconds(), 30);
        const Levels l = Measure(track);
        EXPECT_LT(l.peak, 0.9f);
        EXPECT_GT(l.rms, 0.1f);
        EXPECT_LT(std::abs(l.dc[0]), 2e-3f);
        EXPECT_LT(std::abs(l.dc[1]), 2e-3f);
    }
}

TEST(AudioAssetsTest, MadeAFewStepsAtATimeATrackComesOutTheSameAsMadeAtOnce) {
    const MusicScore score = MusicScore::Parse(Score(R"(, "Tempo": 120)"), "s.json");
    MusicSynth sliced(score);
    int steps = 0;
    while (!sliced.Run(0)) ++steps;
    // Run returns false while work remains, and the last call, which returns true, is not counted.
    // More than three unfinished calls show that the work really was cut up, without which the
    // comparison below would prove little.
    EXPECT_GT(steps, 3);
    // Samples are compared exactly, so state carried from one slice to the next may not differ
    // even by rounding.
    EXPECT_EQ(sliced.Take().samples, MusicSynth::Render(score).samples);
}

} // namespace
