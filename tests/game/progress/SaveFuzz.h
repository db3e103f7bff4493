#pragma once
// Feeds mutated save texts to the record's reader and checks that what comes out is a usable record:
// it survives the start-up migration and the leaderboard, writes as JSON, and reads back cleanly to
// the same text. The envelope run wraps them, with damage of its own, in checksum-valid store files
// and opens those through the store, so whatever a file holds the game starts: the file is loaded,
// or set aside whole and the backup used. Shared by the test (a share of the inputs) and the
// benchmark (all of them).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../FuzzMutator.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsRecord.h"
#include "game/records/PlantData.h"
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
    long setAside = 0;        // store files refused and moved aside (envelope run)
    long slow = 0;            // inputs that took over a second (a hang, for the benchmark)
    std::string firstFailure; // the reason and the input, for the report
};

// The store's files in memory: a hundred thousand opens cost no disk syncs.
class MemoryFileSystem : public engine::PrefsFileSystem {
public:
    std::map<std::string, std::string> files;

    int OpenForWrite(const std::filesystem::path& path, int& fd) override {
        fd = _next++;
        _open[fd] = path.string();
        files[path.string()].clear();
        return 0;
    }
    int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        files[_open[fd]].append(data, size);
        written = size;
        return 0;
    }
    int Sync(int) override { return 0; }
    int Close(int fd) override {
        _open.erase(fd);
        return 0;
    }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from.string());
        if (it == files.end()) return ENOENT;
        std::string bytes = std::move(it->second);
        files.erase(it);
        files[to.string()] = std::move(bytes);
        return 0;
    }
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from.string());
        if (it == files.end()) return ENOENT;
        if (files.count(to.string())) return EEXIST;
        files[to.string()] = it->second;
        return 0;
    }
    int Remove(const std::filesystem::path& path) override { return files.erase(path.string()) ? 0 : ENOENT; }
    int SyncDirectory(const std::filesystem::path&) override { return 0; }
    int ReadFile(const std::filesystem::path& path, std::string& contents) override {
        auto it = files.find(path.string());
        if (it == files.end()) return ENOENT;
        contents = it->second;
        return 0;
    }
    int CreateDirectories(const std::filesystem::path&) override { return 0; }

private:
    std::map<int, std::string> _open;
    int _next = 100;
};

class SaveFuzz {
public:
    explicit SaveFuzz(std::uint32_t seed) : _mutate(seed, Keys()) {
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
            std::string text = _mutate.Mutate(_mutate.Pick(_seeds));
            Timed(
                result, [&] { return CheckUsable(text, _why); }, text);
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
            return CheckPlayable(why);
        } catch (const std::exception& e) {
            why = std::string("threw: ") + e.what();
            return false;
        }
    }

    // Wraps mutated records, damaged again as store data, in files with correct checksums beside a
    // good backup, and starts the game from them through the store.
    Result RunEnvelopes(long count) {
        Result result;
        for (long i = 0; i < count; ++i) {
            std::string file = engine::PrefsRecord::Wrap(StoreData(_mutate.Mutate(_mutate.Pick(_seeds))));
            Timed(
                result, [&] { return CheckEnvelope(file, result, _why); }, file);
        }
        return result;
    }

    // True when the game starts from the file: loaded, or set aside whole with the backup loaded.
    bool CheckEnvelope(const std::string& file, Result& result, std::string& why) {
        using game::GameData;
        try {
            const std::string dir = "/cropline-fuzz";
            auto fs = std::make_shared<MemoryFileSystem>();
            fs->files[dir + "/prefs.json"] = file;
            fs->files[dir + "/prefs.json.bak"] = Backup();
            GameData::ResetForTests();
            GameData::OpenStore(dir, fs);
            GameData::Create();
            engine::Prefs& store = *GameData::Store();
            if (store.LoadedFrom() == engine::PrefsSource::Backup) {
                ++result.setAside;
                bool kept = false;
                for (const auto& [path, bytes] : fs->files)
                    kept = kept || (path.find("prefs.json.broken-") != std::string::npos && bytes == file);
                if (!kept || fs->files.count(dir + "/prefs.json")) {
                    why = "a refused file was not set aside whole";
                    return false;
                }
                if (GameData::PlayerName() != "Backup") {
                    why = "the backup was not loaded";
                    return false;
                }
            } else if (store.LoadedFrom() != engine::PrefsSource::Primary) {
                why = "neither the file nor its backup was loaded";
                return false;
            }
            if (!CheckPlayable(why)) return false;
            if (!GameData::Save().Ok()) {
                why = "the record could not be saved again";
                return false;
            }
            return true;
        } catch (const std::exception& e) {
            why = std::string("threw: ") + e.what();
            return false;
        }
    }

    // The record in GameData::data plays: migration, leaderboard, written as JSON and read back to
    // the same text.
    bool CheckPlayable(std::string& why) {
        using game::GameData;
        using game::GameDataSaveObject;
        try {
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
    // The data object of a store file around a record, with damage of its own now and then: other
    // keys with any value, nested beyond any stack, or numbers beyond a double.
    std::string StoreData(const std::string& record) {
        nlohmann::json data = {{"gamedata", record}};
        if (_mutate.Below(4) == 0) data[_mutate.Pick(Keys())] = _mutate.RandomValue(0);
        std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        switch (_mutate.Below(8)) {
        case 0: {
            std::size_t depth = _mutate.Depth(20);
            text.insert(text.size() - 1, ",\"later\":" + std::string(depth, '[') + std::string(depth, ']'));
            break;
        }
        case 1:
            text.insert(text.size() - 1, ",\"n\":1e400");
            break;
        case 2:
            _mutate.MutateOnce(text);
            break;
        default:
            break;
        }
        return text;
    }

    static const std::string& Backup() {
        static const std::string file = [] {
            game::GameDataSaveObject record;
            record.playerName = "Backup";
            return engine::PrefsRecord::Wrap(nlohmann::json{{"gamedata", record.ToJson()}}.dump());
        }();
        return file;
    }

    template <class Check> void Timed(Result& result, Check check, const std::string& input) {
        ++result.inputs;
        auto t0 = std::chrono::steady_clock::now();
        bool ok = check();
        if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(1)) ++result.slow;
        if (!ok && result.failures++ == 0) result.firstFailure = _why + "; input: " + input.substr(0, 400);
    }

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

    static std::vector<std::string> Keys() {
        return {"isSfxOn",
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
                "gamedata"};
    }

    fuzzkit::Mutator _mutate;
    std::string _why;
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
