#pragma once
// A music track as authored note data (assets/audio/music/*.json): instruments, patterns of steps
// and the order the patterns play in. Read loudly: a bad file throws engine::AssetError naming the
// file and the entry.
//
// A track's notes are one text of steps, one token per step, separated by spaces:
//   C5  a note (names A to G, # or b, an octave); C4+E4+G4 a chord; drums by letter: k kick,
//       s snare, c clap, h hat, o open hat, z shaker, t tom, r rim (k+h together)
//   !   after a note: accented; ? after a note: soft
//   .   the note before goes on one more step
//   -   rest
//   |   a bar line, for the reader; it takes no step
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonAssetReader;

struct MusicNote {
    int step = 0;   // from the pattern's start
    int length = 1; // in steps
    float velocity = 0.8f;
    std::vector<int> keys; // MIDI notes, or drum letters for a drum track
};

struct MusicScore {
    enum class Voice { Marimba, Pluck, Pad, Bass, Bell, Lead, Drums };
    struct Instrument {
        std::string Name;
        Voice voice = Voice::Marimba;
        float Volume = 0.5f;
        float Pan = 0; // -1 left to 1 right
        float Reverb = 0.2f;
    };
    struct Track {
        int instrument = 0; // index into Instruments
        std::vector<MusicNote> notes;
    };
    struct Pattern {
        std::string Name;
        int Steps = 16;
        std::vector<Track> tracks;
    };

    std::string name;
    float Tempo = 110; // beats per minute
    int StepsPerBeat = 4;
    float Swing = 0; // 0 to 0.5 of a step: how late every second step comes
    std::vector<Instrument> Instruments;
    std::vector<Pattern> Patterns;
    std::vector<int> Arrangement; // pattern indices in playing order

    static constexpr std::size_t MaxNotesText = 2048;
    static constexpr float MaxSeconds = 240;

    float StepSeconds() const { return 60.0f / Tempo / static_cast<float>(StepsPerBeat); }
    int TotalSteps() const;
    float LengthSeconds() const { return static_cast<float>(TotalSteps()) * StepSeconds(); }

    static MusicScore Load(std::string_view path);
    static MusicScore Parse(std::string_view text, std::string_view file);
    // The notes of one step text and its number of steps; on a problem, `error` says what it is.
    static std::vector<MusicNote> ParseNotes(std::string_view text, bool drums, int& steps,
                                             std::string& error);

private:
    static void Read(JsonAssetReader& r, MusicScore& score);
};

} // namespace game
