/*
 * Turns the save record into one compact JSON text and back, salvaging whatever values can be
 * used. FromJson parses under a depth limit, insists on an object at the root, and passes the
 * known keys to typed readers that overwrite a default only when the value is acceptable; rejected
 * values become notes in the optional report. ToJson writes the text by hand and looks only at the
 * lists. The lookups therefore have to be built with RebuildLookups after reading, and folded back
 * with CopyLookupsToLists before writing, or changes made in them are lost.
 */
#include "game/progress/GameDataSaveObject.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace game {
namespace {
using nlohmann::json;

// The record is three levels deep; room for a later version to nest a little more, and a text nested
// deeper is refused before it is built (copying or dumping a deep value recurses).
constexpr int kMaxDepth = 16;

// Accepts a JSON number only if it is whole and fits an int; on false, out is untouched, so the
// caller's default survives. The unsigned test must stay first, because the library also reports
// unsigned values as integers: 18446744073709551615 fetched as a signed 64-bit value would turn
// into -1 and pass.
bool IntValue(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        // Another writer may have written 3.0 for 3.
        double d = v.get<double>();
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined. 3.0 gives 3, while 3.5 is refused rather than rounded.
        if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// Judges the value as a double first, because once narrowed an oversized number could no longer be
// told from infinity. On false, out is untouched.
bool FloatValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The shortest text of FLT_MAX reads back as a double just above it: everything that rounds to
    // a finite float is one.
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    // The limit lies halfway between FLT_MAX and 2^128, and the tie itself rounds to infinity,
    // hence >= and not >.
    if (!std::isfinite(d) || std::fabs(d) >= kRoundsToInfinity) return false;
    // Values between FLT_MAX and that limit are set to FLT_MAX with their sign instead of being
    // cast, as a double beyond the float range has no defined conversion.
    out = std::fabs(d) > FLT_MAX ? std::copysign(FLT_MAX, static_cast<float>(d > 0 ? 1 : -1))
                                 : static_cast<float>(d);
    return true;
}

// Typed access to JSON values with optional note taking. Bool, Int, Float and String leave their
// target unchanged when the value is refused, which is what keeps the defaults of a new record in
// place. The report is borrowed and may be null; reading then works the same and only the notes
// are skipped.
class Reader {
public:
    explicit Reader(GameDataSaveObject::ReadReport* report) : _report(report) {}

    void Problem(std::string_view pointer, std::string_view what) {
        if (_report) _report->problems.push_back(fmt::format("{}: {}", pointer, what));
    }
    void Expected(std::string_view pointer, std::string_view what, const json& got) {
        // The check here repeats the one in Problem so that no message is formatted when nobody
        // collects it.
        if (_report) Problem(pointer, fmt::format("expected {}, got {}", what, got.type_name()));
    }

    void Bool(const json& v, std::string_view pointer, bool& out) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Expected(pointer, "true or false", v);
    }
    bool Int(const json& v, std::string_view pointer, int& out) {
        if (IntValue(v, out)) return true;
        // Separates a number that cannot be an int, such as 2.5 or 3000000000, from a value of
        // another type, so the note names the real cause.
        if (v.is_number())
            Problem(pointer, "not a whole number in range");
        else
            Expected(pointer, "an integer", v);
        return false;
    }
    bool Float(const json& v, std::string_view pointer, float& out) {
        if (FloatValue(v, out)) return true;
        if (v.is_number())
            Problem(pointer, "number out of range");
        else
            Expected(pointer, "a number", v);
        return false;
    }
    bool String(const json& v, std::string_view pointer, std::string& out) {
        if (!v.is_string()) {
            Expected(pointer, "a string", v);
            return false;
        }
        const auto& text = v.get_ref<const std::string&>();
        // The limit counts bytes, not characters. A text of 1024 bytes is kept and one of 1025 is
        // refused whole; cutting it could split a UTF-8 sequence.
        if (text.size() > GameDataSaveObject::MaxText) {
            Problem(pointer,
                    fmt::format("a text of {} bytes, at most {}", text.size(), GameDataSaveObject::MaxText));
            return false;
        }
        out = text;
        return true;
    }
    // The array, or null (with a note) when the value is not one; `count` is how many entries to read.
    const json* Array(const json& v, std::string_view pointer, std::size_t& count) {
        if (!v.is_array()) {
            Expected(pointer, "an array", v);
            return nullptr;
        }
        // A list of 1500 entries gives a count of 1024 and a single note, not one for each dropped
        // entry. On a null return the count is not set.
        count = std::min(v.size(), GameDataSaveObject::MaxEntries);
        if (count < v.size())
            Problem(pointer, fmt::format("{} entries, only the first {} are kept", v.size(), count));
        return &v;
    }
    // Builds the pointer for a note, such as "/LevelToBest/2" and from that "/LevelToBest/2/Best".
    // Without a report the result is empty, which is harmless because the pointer is used for
    // nothing but notes.
    std::string At(std::string_view pointer, std::size_t i) const {
        return _report ? fmt::format("{}/{}", pointer, i) : std::string();
    }
    std::string At(std::string_view pointer, std::string_view key) const {
        return _report ? fmt::format("{}/{}", pointer, key) : std::string();
    }

private:
    GameDataSaveObject::ReadReport* _report;
};

// Reads entries leniently: a bad or missing field keeps its PlantMetaData default and the entry is
// still added. Only entries that are not objects are dropped.
void ReadHarvested(Reader& r, const json& v, std::vector<PlantMetaData>& out) {
    std::size_t count = 0;
    const json* list = r.Array(v, "/HarvestedPlantsData", count);
    if (!list) return;
    for (std::size_t i = 0; i < count; ++i) {
        const json& e = (*list)[i];
        std::string at = r.At("/HarvestedPlantsData", i);
        if (!e.is_object()) {
            r.Expected(at, "an object", e);
            continue;
        }
        // An entry without a usable id stays (as it was stored) but never matches a plant kind.
        PlantMetaData m;
        if (auto it = e.find("id"); it != e.end()) r.String(*it, r.At(at, "id"), m.id);
        if (auto it = e.find("count"); it != e.end()) r.Int(*it, r.At(at, "count"), m.count);
        out.push_back(std::move(m));
    }
}

// Stricter than the harvested list, since an id without its value, or the reverse, would give
// RebuildLookups a false best.
void ReadBests(Reader& r, const json& v, std::vector<LevelToBest>& out) {
    std::size_t count = 0;
    const json* list = r.Array(v, "/LevelToBest", count);
    if (!list) return;
    for (std::size_t i = 0; i < count; ++i) {
        const json& e = (*list)[i];
        std::string at = r.At("/LevelToBest", i);
        if (!e.is_object()) {
            r.Expected(at, "an object", e);
            continue;
        }
        // Half an entry says nothing about a level: both fields or none.
        LevelToBest b;
        auto id = e.find("Id");
        auto best = e.find("Best");
        bool ok = true;
        if (id == e.end() || best == e.end()) {
            r.Problem(at, "needs both Id and Best; entry dropped");
            continue;
        }
        // The call stands before "&& ok" so that both fields are always read; with the operands
        // swapped, a bad Id would hide the note about a bad Best.
        ok = r.String(*id, r.At(at, "Id"), b.Id) && ok;
        ok = r.Float(*best, r.At(at, "Best"), b.Best) && ok;
        if (ok) out.push_back(std::move(b));
    }
}

// Keeps one output value per input entry, up to the limit: [40, "x", 70] becomes 40, 0, 70, so 70
// still belongs to level 3.
void ReadOldBests(Reader& r, const json& v, std::vector<float>& out) {
    std::size_t count = 0;
    const json* list = r.Array(v, "/bestPercentLevels", count);
    if (!list) return;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Positions are level numbers: an unreadable value becomes 0 rather than shifting the rest.
        float f = 0;
        if (!r.Float((*list)[i], r.At("/bestPercentLevels", i), f)) f = 0;
        out.push_back(f);
    }
}

// Unreadable ids are simply left out. Unlike the old bests, positions carry no meaning here, as
// the ids end up in a set.
void ReadSkinGroups(Reader& r, const json& v, std::vector<std::string>& out) {
    std::size_t count = 0;
    const json* list = r.Array(v, "/UnlockedSkinGroups", count);
    if (!list) return;
    for (std::size_t i = 0; i < count; ++i) {
        std::string id;
        if (r.String((*list)[i], r.At("/UnlockedSkinGroups", i), id)) out.push_back(std::move(id));
    }
}

void ReadLeaderboard(Reader& r, const json& v, LeaderboardData& out) {
    if (!v.is_object()) {
        r.Expected("/LeaderboardData", "an object", v);
        return;
    }
    if (auto it = v.find("Position"); it != v.end()) {
        // Read into a local first, because Int would already have stored a negative place in the
        // record by the time it could be refused.
        int position = 0;
        if (r.Int(*it, "/LeaderboardData/Position", position)) {
            // 0 means "not placed yet": the leaderboard places the player again.
            if (position < 0)
                r.Problem("/LeaderboardData/Position", "a place below 1; the player is placed again");
            else
                out.Position = position;
        }
    }
    if (auto it = v.find("Score"); it != v.end()) r.Int(*it, "/LeaderboardData/Score", out.Score);
}

// Copies every stored field whose key exists. A missing key is silent, whereas a key holding null
// reaches its reader and is noted as a wrong type. The key spellings have to match those in ToJson
// exactly, or a field would quietly fall back to its default after a restart.
void Read(Reader& r, const json& root, GameDataSaveObject& d) {
    // Gives a pointer into root, valid as long as root lives and is not modified.
    auto field = [&root](const char* key) -> const json* {
        auto it = root.find(key);
        return it == root.end() ? nullptr : &*it;
    };
    if (auto v = field("isSfxOn")) r.Bool(*v, "/isSfxOn", d.isSfxOn);
    if (auto v = field("isMusicOn")) r.Bool(*v, "/isMusicOn", d.isMusicOn);
    if (auto v = field("isVibroOn")) r.Bool(*v, "/isVibroOn", d.isVibroOn);
    if (auto v = field("playerName")) r.String(*v, "/playerName", d.playerName);
    if (auto v = field("bestPercentLevels")) ReadOldBests(r, *v, d.bestPercentLevels);
    if (auto v = field("HarvestedPlantsData")) ReadHarvested(r, *v, d.HarvestedPlantsData);
    if (auto v = field("lastOpenLevel")) r.Int(*v, "/lastOpenLevel", d.lastOpenLevel);
    if (auto v = field("LastOpenLevelId")) r.String(*v, "/LastOpenLevelId", d.LastOpenLevelId);
    if (auto v = field("LevelToBest")) ReadBests(r, *v, d.LevelToBest);
    if (auto v = field("LeaderboardData")) ReadLeaderboard(r, *v, d.LeaderboardData);
    if (auto v = field("CurrentSkinGroup")) r.String(*v, "/CurrentSkinGroup", d.CurrentSkinGroup);
    if (auto v = field("UnlockedSkinGroups")) ReadSkinGroups(r, *v, d.UnlockedSkinGroups);
}

// Notes must not throw out of the reader, even when memory is short.
void NoteUnreadable(GameDataSaveObject::ReadReport* report, std::string_view what) noexcept {
    if (!report) return;
    // Set before the message is stored, so the flag is right even if adding the text fails.
    report->unreadable = true;
    try {
        report->problems.emplace_back(what);
    } catch (...) {
    }
}

void AppendBool(std::string& out, bool v) {
    out += v ? "true" : "false";
}

// Text made only of printable ASCII without quotes or backslashes needs no escaping and is copied
// directly. Anything else goes through the JSON library, which escapes control characters and
// leaves valid UTF-8 as it is.
void AppendString(std::string& out, const std::string& s) {
    bool plain = true;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Names typed by the player may hold anything: bytes that are not UTF-8 become U+FFFD.
    out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendFloat(std::string& out, float f) {
    // The shortest text that reads back as the same float.
    // -0 would read back as the integer 0.
    if (!std::isfinite(f) || f == 0) f = 0;
    // For FLT_MAX this text reads back slightly too large as a double, which is the case
    // FloatValue brings back to FLT_MAX.
    fmt::format_to(std::back_inserter(out), "{}", f);
}

void AppendInt(std::string& out, int i) {
    fmt::format_to(std::back_inserter(out), "{}", i);
}
} // namespace

// The report is added to and never cleared, so a reused one still holds earlier notes. The lookups
// of the returned record are empty until RebuildLookups is called.
GameDataSaveObject GameDataSaveObject::FromJson(std::string_view text, ReadReport* report) noexcept {
    try {
        json root;
        try {
            root = engine::BoundedJson::Parse(text, kMaxDepth);
        } catch (const engine::BoundedJson::Error& e) {
            // If formatting this message throws, the outer handler takes over and leaves a fixed
            // note instead.
            NoteUnreadable(report, fmt::format("not a JSON text: {}", e.what()));
            return {};
        }
        if (!root.is_object()) {
            NoteUnreadable(report, "not a JSON object");
            return {};
        }
        Reader r(report);
        GameDataSaveObject d;
        // Fills a local record, so an exception halfway discards the partly read values and the
        // caller gets a new record, not a mixture.
        Read(r, root, d);
        return d;
    } catch (...) {
        NoteUnreadable(report, "could not be read");
        return {};
    }
}

// Writes every stored key, even for empty lists. Nothing is cut here: a list or text above
// MaxEntries or MaxText is written in full, but shortened or refused at the next read.
std::string GameDataSaveObject::ToJson() const {
    std::string out;
    // Only an estimate to avoid regrowth: two plants, three bests and one skin group reserve 256 +
    // 48 * 5 + 24 = 520 bytes. Longer text still fits, as the string grows.
    out.reserve(256 + 48 * (HarvestedPlantsData.size() + LevelToBest.size()) +
                24 * UnlockedSkinGroups.size());
    out += "{\"isSfxOn\":";
    AppendBool(out, isSfxOn);
    out += ",\"isMusicOn\":";
    AppendBool(out, isMusicOn);
    out += ",\"isVibroOn\":";
    AppendBool(out, isVibroOn);
    out += ",\"playerName\":";
    AppendString(out, playerName);
    out += ",\"bestPercentLevels\":[";
    for (std::size_t i = 0; i < bestPercentLevels.size(); ++i) {
        if (i) out += ',';
        AppendFloat(out, bestPercentLevels[i]);
    }
    out += "],\"HarvestedPlantsData\":[";
    for (std::size_t i = 0; i < HarvestedPlantsData.size(); ++i) {
        if (i) out += ',';
        // Lower-case "id" here but "Id" in LevelToBest below; the readers look for exactly these
        // spellings.
        out += "{\"id\":";
        AppendString(out, HarvestedPlantsData[i].id);
        out += ",\"count\":";
        AppendInt(out, HarvestedPlantsData[i].count);
        out += '}';
    }
    out += "],\"lastOpenLevel\":";
    AppendInt(out, lastOpenLevel);
    out += ",\"LastOpenLevelId\":";
    AppendString(out, LastOpenLevelId);
    out += ",\"LevelToBest\":[";
    for (std::size_t i = 0; i < LevelToBest.size(); ++i) {
        if (i) out += ',';
        out += "{\"Id\":";
        AppendString(out, LevelToBest[i].Id);
        out += ",\"Best\":";
        AppendFloat(out, LevelToBest[i].Best);
        out += '}';
    }
    out += "],\"LeaderboardData\":{\"Position\":";
    AppendInt(out, LeaderboardData.Position);
    out += ",\"Score\":";
    AppendInt(out, LeaderboardData.Score);
    out += "},\"CurrentSkinGroup\":";
    AppendString(out, CurrentSkinGroup);
    out += ",\"UnlockedSkinGroups\":[";
    for (std::size_t i = 0; i < UnlockedSkinGroups.size(); ++i) {
        if (i) out += ',';
        AppendString(out, UnlockedSkinGroups[i]);
    }
    out += "]}";
    return out;
}

// Replaces both lookups rather than merging into them. The lists are left alone, so duplicates
// stay there until CopyLookupsToLists runs.
void GameDataSaveObject::RebuildLookups() {
    UnlockedSkinGroupsLookup = {UnlockedSkinGroups.begin(), UnlockedSkinGroups.end()};
    BestLookup.clear();
    for (const auto& entry : LevelToBest) BestLookup.insert_or_assign(entry.Id, entry.Best);
}

// Overwrites both lists, which come out sorted by id and free of duplicates. The lookups must be
// filled beforehand: called right after FromJson without RebuildLookups, this would erase all
// unlocked skin groups and bests.
void GameDataSaveObject::CopyLookupsToLists() {
    UnlockedSkinGroups.assign(UnlockedSkinGroupsLookup.begin(), UnlockedSkinGroupsLookup.end());
    LevelToBest.clear();
    LevelToBest.reserve(BestLookup.size());
    for (const auto& [id, best] : BestLookup) LevelToBest.push_back({id, best});
}

} // namespace game
