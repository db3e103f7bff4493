/*
 * Turns a JSON score into instruments, patterns of parsed notes and an arrangement that lists
 * pattern indices in playing order. Load and Parse differ only in where the text comes from; both
 * hand it to Read, which resolves names to indices as it goes. That fixes the order: instruments
 * before patterns, since tracks name instruments, and patterns before the arrangement, since it
 * names patterns. ParseNotes reports trouble through its error string, which Read turns into a
 * failure on the \"Notes\" entry.
 */
#include "game/presentation/audio/MusicScore.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "game/presentation/audio/ReadBounded.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "MusicScore";

// Turns a letter, an optional # or b and one octave digit into a semitone number. A4 gives 9 + 12
// * 5 = 69 and C#4 gives 1 + 60 = 61. The lowest result is 11, for Cb0, so -1 is free to mean
// failure.
int NoteNumber(std::string_view token, std::string& error) {
    static constexpr int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') {
        error = fmt::format("\"{}\" is not a note", token);
        return -1;
    }
    int n = semitone[token[0] - 'A'];
    std::size_t at = 1;
    if (token[at] == '#' || token[at] == 'b') n += token[at++] == '#' ? 1 : -1;
    // The length is tested first, so a token such as \"A#\" fails here before a character past its
    // end is read.
    if (at + 1 != token.size() || token[at] < '0' || token[at] > '8') {
        error = fmt::format("\"{}\" has no octave from 0 to 8", token);
        return -1;
    }
    return n + 12 * (token[at] - '0' + 1);
}

// A new named entry of a bounded list.
template <class T>
T& NamedEntry(JsonAssetReader& e, std::vector<T>& list, std::size_t max, std::string_view what) {
    if (list.size() == max) e.Fail("Name", fmt::format("more than {} {}", max, what));
    e.Require("Name");
    T& entry = list.emplace_back();
    e.Read("Name", entry.Name);
    return entry;
}

// Empty parts are dropped, so doubled or trailing separators do no harm. The parts are views into
// the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(by, at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}
} // namespace

// A pattern counts once for each time the arrangement plays it: patterns of 16 and 32 steps played
// as first, first, second give 64.
int MusicScore::TotalSteps() const {
    int steps = 0;
    for (int p : Arrangement) steps += Patterns[static_cast<std::size_t>(p)].Steps;
    return steps;
}

// Walks the tokens with one step for each, bar lines aside. In \"C4 . - | E4!\" C4 starts at step
// 0 and is held through step 1, step 2 is silent, E4 starts at step 3 at full velocity, and steps
// ends at 4. On an error the list comes back empty, and steps holds only the count so far.
std::vector<MusicNote> MusicScore::ParseNotes(std::string_view text, bool drums, int& steps,
                                              std::string& error) {
    std::vector<MusicNote> notes;
    steps = 0;
    bool holding = false;
    for (std::string_view token : Split(text, ' ')) {
        if (token == "|") continue;
        if (token == ".") {
            // After a rest, or before the first note, a dot is just a silent step. The flag also
            // keeps back() from being called on an empty list.
            if (holding) ++notes.back().length;
        } else if (token == "-") {
            holding = false;
        } else {
            MusicNote note;
            note.step = steps;
            if (token.back() == '!' || token.back() == '?') {
                note.velocity = token.back() == '!' ? 1.0f : 0.55f;
                token.remove_suffix(1);
            }
            // A chord is one note with several keys: \"C4+E4+G4\" yields three keys sharing a
            // step, length and velocity.
            for (std::string_view key : Split(token, '+')) {
                if (drums) {
                    if (key.size() != 1 ||
                        std::string_view("kschoztr").find(key[0]) == std::string_view::npos) {
                        error = fmt::format("\"{}\" is not a drum (k s c h o z t r)", key);
                        return {};
                    }
                    // Drum keys are stored as character codes, pitched keys as note numbers, so a
                    // reader of the notes must know which kind of track it has.
                    note.keys.push_back(key[0]);
                } else {
                    const int n = NoteNumber(key, error);
                    if (n < 0) return {};
                    note.keys.push_back(n);
                }
            }
            // A token such as \"+\" or a lone \"!\" splits into no keys and ends up here.
            if (note.keys.empty() || note.keys.size() > 8) {
                error = fmt::format("\"{}\" holds no note or more than 8", token);
                return {};
            }
            notes.push_back(std::move(note));
            holding = true;
        }
        ++steps;
    }
    return notes;
}

void MusicScore::Read(JsonAssetReader& r, MusicScore& s) {
    ReadBounded(r, "Tempo", s.Tempo, 40.0f, 240.0f);
    ReadBounded(r, "StepsPerBeat", s.StepsPerBeat, 1, 8);
    ReadBounded(r, "Swing", s.Swing, 0.0f, 0.5f);

    r.Require("Instruments");
    r.ReadObjects("Instruments", [&s](JsonAssetReader& e) {
        Instrument& in = NamedEntry(e, s.Instruments, 16, "instruments");
        e.Require("Voice");
        e.ReadEnum(
            "Voice", in.voice,
            {{"Marimba", 0}, {"Pluck", 1}, {"Pad", 2}, {"Bass", 3}, {"Bell", 4}, {"Lead", 5}, {"Drums", 6}});
        ReadBounded(e, "Volume", in.Volume, 0.0f, 2.0f);
        ReadBounded(e, "Pan", in.Pan, -1.0f, 1.0f);
        ReadBounded(e, "Reverb", in.Reverb, 0.0f, 1.0f);
    });

    r.Require("Patterns");
    r.ReadObjects("Patterns", [&s](JsonAssetReader& p) {
        // This reference points into s.Patterns, so nothing may add a pattern while the tracks
        // below are being read.
        Pattern& pattern = NamedEntry(p, s.Patterns, 32, "patterns");
        p.Require("Steps");
        ReadBounded(p, "Steps", pattern.Steps, 1, 512);
        p.ReadObjects("Tracks", [&s, &pattern](JsonAssetReader& t) {
            if (pattern.tracks.size() == 16) t.Fail("Instrument", "more than 16 tracks");
            Track track;
            std::string instrument, text;
            t.Require("Instrument");
            t.Read("Instrument", instrument);
            auto found = std::find_if(s.Instruments.begin(), s.Instruments.end(),
                                      [&](const Instrument& i) { return i.Name == instrument; });
            // The code below dereferences found, so Fail must not return.
            if (found == s.Instruments.end())
                t.Fail("Instrument", fmt::format("no instrument \"{}\"", instrument));
            track.instrument = static_cast<int>(found - s.Instruments.begin());
            t.Require("Notes");
            t.Read("Notes", text);
            if (text.size() > MaxNotesText)
                t.Fail("Notes", fmt::format("longer than {} characters", MaxNotesText));
            std::string error;
            int steps = 0;
            // The instrument's voice decides whether the text is read as drums or pitches, which
            // is why the instrument is resolved before the notes.
            track.notes = ParseNotes(text, found->voice == Voice::Drums, steps, error);
            if (!error.empty()) t.Fail("Notes", error);
            // Each track must fill its pattern exactly: with Steps at 16, a text of 15 steps is
            // refused, so trailing silence has to be written out.
            if (steps != pattern.Steps)
                t.Fail("Notes", fmt::format("has {} steps, the pattern {}", steps, pattern.Steps));
            pattern.tracks.push_back(std::move(track));
        });
    });

    std::string arrangement;
    r.Require("Arrangement");
    r.Read("Arrangement", arrangement);
    for (std::string_view name : Split(arrangement, ' ')) {
        // The first pattern of that name is taken, so a later one with the same name cannot be
        // reached from here.
        auto found = std::find_if(s.Patterns.begin(), s.Patterns.end(),
                                  [&](const Pattern& p) { return p.Name == name; });
        if (found == s.Patterns.end()) r.Fail("Arrangement", fmt::format("no pattern \"{}\"", name));
        if (s.Arrangement.size() == 128) r.Fail("Arrangement", "more than 128 entries");
        s.Arrangement.push_back(static_cast<int>(found - s.Patterns.begin()));
    }
    if (s.Arrangement.empty()) r.Fail("Arrangement", "plays no pattern");
    // Checked last, because the length is known only once the whole arrangement is in.
    if (s.LengthSeconds() > MaxSeconds) r.Fail("Arrangement", fmt::format("longer than {} s", MaxSeconds));
}

MusicScore MusicScore::Load(std::string_view path) {
    MusicScore score;
    JsonAssetReader::ReadFile(path, kOwner, [&score](JsonAssetReader& r) { Read(r, score); });
    // The score is named after its file without folder or extension: \"music/menu_theme.json\"
    // becomes \"menu_theme\".
    score.name = std::filesystem::path(path).stem().string();
    return score;
}

MusicScore MusicScore::Parse(std::string_view text, std::string_view file) {
    MusicScore score;
    JsonAssetReader::ReadText(text, file, kOwner, [&score](JsonAssetReader& r) { Read(r, score); });
    score.name = std::filesystem::path(file).stem().string();
    return score;
}

} // namespace game
