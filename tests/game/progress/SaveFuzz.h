#pragma once
// Feeds mutated save texts to the record's reader and checks that what comes out is a usable record:
// it survives the start-up migration and the leaderboard, writes as JSON, and reads back cleanly to
// the same text. Shared by the test (a share of the inputs) and the benchmark (all of them).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progress/GameData.h"
#include "game/progress/LeaderboardSettings.h"
#include "game/progress/LevelAdjustmentTable.h"
#include "game/progress/LevelSettingsUpdater.h"
#include "game/progress/LevelsSettings.h"
#include "game/progress/WorldLeaderboardSystem.h"
#include "game/records/PlantData.h"

namespace progress_fuzz {

struct Result {
    long inputs = 0;
    long failures = 0;
    long unreadable = 0;      // texts that gave a new record
    long partlyRead = 0;      // texts read with some values left at their defaults
    std::string firstFailure; // the reason and the input, for the report
};

class SaveFuzz {
public:
    explicit SaveFuzz(std::uint32_t seed) : _rng(seed) {
        for (const char* id : {"wheat", "corn"}) _plants.push_back(std::make_unique<game::PlantData>(id));
        for (int i = 0; i < 3; ++i) {
            game::LevelData level;
            level.LevelId = "level_" + std::to_string(i + 1);
            level.levelPlants = {{_plants[0].get(), 2}, {_plants[1].get(), 3}};
            if (i > 0) level.unlockPlants = {{_plants[static_cast<std::size_t>(i - 1)].get(), 10 * i}};
            level.RefreshSummaries();
            _levels.levels.push_back(level);
        }
        _table._data = {{2, "level_2"}, {3, "level_3"}};
        _leaderboard._previousUsersData = {{0, 100, 250000, -500}, {100, 2147483647, 1000, 300}};
        _leaderboard._ratingProgression = {{50, 1, 2147483647, 1, 5000}};
        _counts[_plants[0].get()] = 12;
        _seeds = Seeds();
    }

    Result Run(long count) {
        Result result;
        _unreadable = _partlyRead = 0;
        for (long i = 0; i < count; ++i) {
            std::string text = Mutate(Pick(_seeds));
            ++result.inputs;
            std::string why;
            if (!CheckUsable(text, why)) {
                if (result.failures++ == 0) result.firstFailure = why + "; input: " + text.substr(0, 400);
            }
        }
        result.unreadable = _unreadable;
        result.partlyRead = _partlyRead;
        return result;
    }

    // True when the text gives a usable record.
    bool CheckUsable(const std::string& text, std::string& why) {
        using game::GameData;
        using game::GameDataSaveObject;
        try {
            GameDataSaveObject::ReadReport report;
            GameData::data = GameDataSaveObject::FromJson(text, &report);
            GameData::PostProcessData();
            if (report.unreadable)
                ++_unreadable;
            else if (!report.problems.empty())
                ++_partlyRead;
            if (report.unreadable && GameData::data.ToJson() != GameDataSaveObject{}.ToJson()) {
                why = "an unreadable text did not give a new record";
                return false;
            }
            game::LevelSettingsUpdater::MigrateSaveData(GameData::data, &_table, _levels);
            game::WorldLeaderboardSystem::InitializeFromSave(_leaderboard, &_levels);
            game::WorldLeaderboardSystem::ProgressFromMatch(&_counts, _leaderboard, &_levels);
            if (GameData::LeaderboardData().Position < 1) {
                why = "the player has no place after a match";
                return false;
            }
            GameData::data.CopyLookupsToLists();
            std::string out = GameData::data.ToJson();
            if (!nlohmann::json::accept(out)) {
                why = "the written record is not JSON: " + out;
                return false;
            }
            GameDataSaveObject::ReadReport again;
            GameDataSaveObject back = GameDataSaveObject::FromJson(out, &again);
            if (again.unreadable || !again.problems.empty()) {
                why =
                    "the written record does not read back cleanly (" + again.problems.front() + "): " + out;
                return false;
            }
            back.RebuildLookups();
            back.CopyLookupsToLists();
            if (back.ToJson() != out) {
                why = "the record changes when read back: " + out + " became " + back.ToJson();
                return false;
            }
            return true;
        } catch (const std::exception& e) {
            why = std::string("threw: ") + e.what();
            return false;
        }
    }

private:
    static std::vector<std::string> Seeds() {
        std::vector<std::string> seeds;
        seeds.push_back(game::GameDataSaveObject{}.ToJson());
        game::GameDataSaveObject rich;
        rich.isSfxOn = false;
        rich.playerName = "Hárvey \xF0\x9F\x8C\xBE \"the\" \\reaper";
        rich.HarvestedPlantsData = {{"wheat", 14}, {"corn", 3}, {"", 5}};
        rich.lastOpenLevel = -1;
        rich.LastOpenLevelId = "level_2";
        rich.BestLookup = {{"level_1", 33.3f}, {"level_2", 100.0f}};
        rich.LeaderboardData = {123456, 789};
        rich.CurrentSkinGroup = "skins_farm";
        rich.UnlockedSkinGroupsLookup = {"skins_farm", "skins_neon"};
        rich.CopyLookupsToLists();
        seeds.push_back(rich.ToJson());
        seeds.push_back(R"({"isSfxOn": true, "isMusicOn": false, "playerName": "Old",
            "bestPercentLevels": [40, 75.5, 12.25, 0], "lastOpenLevel": 3,
            "HarvestedPlantsData": [{"id": "corn", "count": 40}], "LeaderboardData": {"Position": 0, "Score": 0}})");
        return seeds;
    }

    const std::string& Pick(const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(_rng)];
    }
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng);
    }

    static std::size_t FindFrom(const std::string& t, char c, std::size_t from) {
        auto it = std::find(t.begin() + static_cast<std::ptrdiff_t>(std::min(from, t.size())), t.end(), c);
        return it == t.end() ? std::string::npos : static_cast<std::size_t>(it - t.begin());
    }

    // A third of the texts are damaged byte by byte, a third are well-formed JSON with damaged
    // values, and a third both.
    std::string Mutate(const std::string& seed) {
        std::size_t mode = Below(3);
        std::string text = mode == 0 ? seed : MutateStructure(seed);
        if (mode != 1)
            for (std::size_t steps = 1 + Below(3); steps > 0; --steps) MutateOnce(text);
        return text;
    }

    static const std::vector<std::string>& Keys() {
        static const std::vector<std::string> keys = {"isSfxOn",
                                                      "isMusicOn",
                                                      "isVibroOn",
                                                      "playerName",
                                                      "bestPercentLevels",
                                                      "HarvestedPlantsData",
                                                      "lastOpenLevel",
                                                      "LastOpenLevelId",
                                                      "LevelToBest",
                                                      "LeaderboardData",
                                                      "CurrentSkinGroup",
                                                      "UnlockedSkinGroups",
                                                      "Position",
                                                      "Score",
                                                      "id",
                                                      "count",
                                                      "Id",
                                                      "Best",
                                                      "other"};
        return keys;
    }

    nlohmann::json RandomValue(int depth) {
        using nlohmann::json;
        switch (Below(depth > 3 ? 7 : 10)) {
        case 0:
            return nullptr;
        case 1:
            return Below(2) == 1;
        case 2: {
            static const std::int64_t ints[] = {
                0,         -1,       1, 2, 3, 100, 2147483647, 2147483648LL, -2147483648LL, -2147483649LL,
                INT64_MIN, INT64_MAX};
            return ints[Below(std::size(ints))];
        }
        case 3:
            return std::uint64_t{18446744073709551615u};
        case 4: {
            static const double floats[] = {0.5,    -0.0,  1e300,  -1e300, 3.4028235e38,
                                            3.5e38, 1e-45, 1e-320, 42.0,   99.999};
            return floats[Below(std::size(floats))];
        }
        case 5: {
            std::string text;
            for (std::size_t n = Below(12); n > 0; --n) text += static_cast<char>(Below(256));
            return text; // bytes that are not UTF-8 are replaced when written
        }
        case 6:
            return Pick(Keys());
        case 7: {
            json a = json::array();
            for (std::size_t n = Below(4); n > 0; --n) a.push_back(RandomValue(depth + 1));
            return a;
        }
        case 8: {
            json o = json::object();
            for (std::size_t n = Below(4); n > 0; --n) o[Pick(Keys())] = RandomValue(depth + 1);
            return o;
        }
        default: { // nested as deep as the writer can go without a deep stack
            json v = 1;
            for (std::size_t n = 1 + Below(150); n > 0; --n) v = json::array({std::move(v)});
            return v;
        }
        }
    }

    std::string MutateStructure(const std::string& seed) {
        using nlohmann::json;
        json doc = json::parse(seed);
        for (std::size_t steps = 1 + Below(4); steps > 0; --steps) {
            // Walk down to a random node.
            json* node = &doc;
            while ((node->is_object() || node->is_array()) && !node->empty() && Below(3) != 0) {
                auto it = node->begin();
                std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                node = &*it;
            }
            switch (Below(4)) {
            case 0:
                *node = RandomValue(0);
                break;
            case 1: // a key, known or not, with any value
                if (node->is_object()) (*node)[Pick(Keys())] = RandomValue(1);
                break;
            case 2: // an entry dropped
                if (node->is_object() && !node->empty()) {
                    auto it = node->begin();
                    std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                    node->erase(it);
                } else if (node->is_array() && !node->empty()) {
                    node->erase(Below(node->size()));
                }
                break;
            default: // an entry repeated
                if (node->is_array() && !node->empty()) node->push_back((*node)[Below(node->size())]);
                break;
            }
        }
        return doc.dump(-1, ' ', false, json::error_handler_t::replace);
    }

    void MutateOnce(std::string& t) {
        static const std::vector<std::string> tokens = {"{",
                                                        "}",
                                                        "[",
                                                        "]",
                                                        "\"",
                                                        ",",
                                                        ":",
                                                        "null",
                                                        "true",
                                                        "false",
                                                        "-",
                                                        "0",
                                                        "1e999",
                                                        "-1e999",
                                                        "1e-400",
                                                        "18446744073709551616",
                                                        "-9223372036854775809",
                                                        "2147483648",
                                                        "-2147483649",
                                                        "3.5",
                                                        "-0",
                                                        "99999999999999999999999999999999999999",
                                                        "\"\\ud800\"",
                                                        "\"\\u0000\"",
                                                        "\"\\uDFFF\\uD800\"",
                                                        "\xC3",
                                                        "\xFF",
                                                        "\xC0\xAF",
                                                        "\xED\xA0\x80",
                                                        "\xF4\x90\x80\x80",
                                                        "\xE2\x82",
                                                        std::string(1, '\0'),
                                                        "\"isSfxOn\"",
                                                        "\"LevelToBest\"",
                                                        "\"HarvestedPlantsData\"",
                                                        "\"LeaderboardData\"",
                                                        "\"bestPercentLevels\"",
                                                        "\"UnlockedSkinGroups\"",
                                                        "\"lastOpenLevel\"",
                                                        "\"Position\"",
                                                        "\"Best\"",
                                                        "\"count\"",
                                                        "\"id\"",
                                                        "\"Id\""};
        static const std::vector<std::string> values = {"\"text\"",
                                                        "123",
                                                        "[]",
                                                        "{}",
                                                        "null",
                                                        "false",
                                                        "-7",
                                                        "[1,2]",
                                                        "{\"a\":1}",
                                                        "1e308",
                                                        "-1e308",
                                                        "[{\"Id\":5,\"Best\":\"x\"}]",
                                                        "[{\"id\":\"wheat\",\"count\":1e20}]",
                                                        "[null,true,{}]",
                                                        "{\"Position\":-5,\"Score\":2147483647}",
                                                        "[3.4e38,-3.5e38,1e-45]",
                                                        "2147483647",
                                                        "-2147483648"};
        switch (Below(10)) {
        case 0: // bit flip
            if (!t.empty()) t[Below(t.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1: // truncation
            t.resize(Below(t.size() + 1));
            break;
        case 2: { // deletion of a span
            std::size_t at = Below(t.size() + 1);
            t.erase(at, 1 + Below(16));
            break;
        }
        case 3: { // random bytes
            std::string bytes;
            for (std::size_t n = 1 + Below(8); n > 0; --n) bytes += static_cast<char>(Below(256));
            t.insert(Below(t.size() + 1), bytes);
            break;
        }
        case 4: // a token that means something to a JSON reader
            t.insert(Below(t.size() + 1), Pick(tokens));
            break;
        case 5: { // a value of another type
            std::size_t colon = FindFrom(t, ':', Below(t.size() + 1));
            if (colon == std::string::npos) break;
            std::size_t end = t.find_first_of(",}", colon + 1);
            if (end == std::string::npos) end = t.size();
            t.replace(colon + 1, end - colon - 1, Pick(values));
            break;
        }
        case 6: { // deep nesting, balanced or not
            std::size_t colon = FindFrom(t, ':', Below(t.size() + 1));
            std::size_t at = colon == std::string::npos ? Below(t.size() + 1) : colon + 1;
            std::size_t depth = 1 + Below(Below(2) ? 64 : 5000);
            bool arrays = Below(2) == 0;
            std::string nest(depth, arrays ? '[' : '{');
            nest += '1';
            if (arrays && Below(2)) nest.append(depth, ']');
            t.insert(at, nest);
            break;
        }
        case 7: { // a span copied elsewhere
            if (t.empty()) break;
            std::size_t from = Below(t.size());
            std::string span = t.substr(from, 1 + Below(40));
            t.insert(Below(t.size() + 1), span);
            break;
        }
        case 8: { // a number made huge, negative or fractional
            std::size_t at = t.find_first_of("0123456789", Below(t.size() + 1));
            if (at == std::string::npos) break;
            static const char* const numbers[] = {"4294967296", "-1",          "1.5",
                                                  "1e40",       "-2147483649", "0.0000001"};
            t.replace(at, 1, numbers[Below(6)]);
            break;
        }
        default: { // a key swapped for another
            std::size_t quote = FindFrom(t, '"', Below(t.size() + 1));
            if (quote == std::string::npos) break;
            std::size_t end = t.find('"', quote + 1);
            if (end == std::string::npos) break;
            t.replace(quote, end - quote + 1, Pick(tokens));
            break;
        }
        }
    }

    std::mt19937 _rng;
    std::vector<std::unique_ptr<game::PlantData>> _plants;
    game::LevelsSettings _levels;
    game::LevelAdjustmentTable _table;
    game::LeaderboardSettings _leaderboard;
    game::PlantCountMap _counts;
    std::vector<std::string> _seeds;
    long _unreadable = 0;
    long _partlyRead = 0;
};

} // namespace progress_fuzz
