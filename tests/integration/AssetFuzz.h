/*
 * Pairs the text of each authored file with the parser that reads it, then parses damaged copies
 * and sorts the outcomes. The constructor fills the list of file, text and parser, and gathers the
 * JSON keys of those texts for the mutator, so it has to finish before the first draw. Run then
 * picks a file, mutates its text and hands it to Check, which calls the parser and judges what it
 * throws. Counts and the first offending inputs collect in a Result that belongs to one Run, while
 * the mutator's state lives on in the object.
 */
#pragma once
// Feeds mutated copies of the shipped authored files to their loaders, in process, and checks that
// each one either loads or is refused with one line that names the file: no crash, no other
// exception, no message a terminal cannot show on one line. Shared by the test (a share of the
// inputs) and the benchmark (all of them).
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "../FuzzMutator.h"
#include "engine/core/Resources.h"
#include "game/content/HarvesterTemplate.h"
#include "game/content/PlantTemplates.h"
#include "game/content/TruckTemplate.h"
#include "game/records/PlantData.h"
#include "game/records/PlantDataLoader.h"
#include "game/field/WorldLoader.h"
#include "game/records/GameConfig.h"
#include "game/records/GameConfigLoader.h"
#include "game/records/SettingsLoader.h"
#include "game/opponents/BotTasks.h"
#include "game/opponents/PlayerNames.h"
#include "game/progress/LeaderboardSettingsLoader.h"
#include "game/progress/LevelAdjustmentTableLoader.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/skins/SkinGroupListLoader.h"

namespace asset_fuzz {

// The counters overlap: an input refused with a malformed message counts in both refused and
// failures, and a slow input can also be either.
struct Result {
    long inputs = 0;
    long failures = 0;
    long refused = 0;         // inputs a loader refused with its one-line message
    long slow = 0;            // inputs that took over a second (a hang, for the benchmark)
    std::string firstFailure; // the reason and the input, for the report
    std::string firstSlow;    // the file and the size of the first slow input
};

// Some stored parsers capture this to reach _plants, so the object must stay where it was built:
// in a copied or moved one they would still point at the old object.
class AssetFuzz {
public:
    explicit AssetFuzz(std::uint32_t seed) : _mutate(seed, {}) {
        _plants = game::PlantDataLoader::LoadAll();
        // The target record is local to the parser, so values read from one damaged input cannot
        // leak into the next parse.
        Add("config/game_config.json", [](std::string_view t, std::string_view f) {
            game::GameConfig config;
            game::GameConfigLoader::Parse(t, f, config);
        });
        AddSettings<game::GameSettings>("config/settings/game_settings.json");
        AddSettings<game::UISettings>("config/settings/ui_settings.json");
        AddSettings<game::MonetizationSettings>("config/settings/monetization_settings.json");
        AddSettings<game::FXSettings>("config/settings/fx_settings.json");
        AddSettings<game::SFXSettings>("config/settings/sfx_settings.json");
        Add("levels/levels.json", [this](std::string_view t, std::string_view f) {
            game::LevelsSettingsLoader::Parse(t, f, _plants);
        });
        Add("levels/level_adjustment_table.json",
            [](std::string_view t, std::string_view f) { game::LevelAdjustmentTableLoader::Parse(t, f); });
        for (const char* world :
             {"levels/worlds/field_01_meadow.json", "levels/worlds/field_12_grand_estate.json"})
            Add(world, [](std::string_view t, std::string_view f) { game::WorldLoader::Parse(t, f); });
        Add("levels/worlds/plant_tiles.json", [this](std::string_view t, std::string_view f) {
            game::PlantTileSettings defaults;
            game::PlantTemplates::ParseTiles(t, f, _plants, defaults);
        });
        Add("plants/wheat.json", [](std::string_view t, std::string_view f) {
            game::PlantData plant("wheat");
            game::PlantDataLoader::Parse(t, f, plant);
        });
        Add("names/player_names.json",
            [](std::string_view t, std::string_view f) { game::PlayerNames::Parse(t, f); });
        Add("skins/skin_groups.json",
            [](std::string_view t, std::string_view f) { game::SkinGroupListLoader::Parse(t, f); });
        Add("leaderboard/leaderboard_settings.json",
            [](std::string_view t, std::string_view f) { game::LeaderboardSettingsLoader::Parse(t, f); });
        Add("harvester/harvester.json",
            [](std::string_view t, std::string_view f) { game::HarvesterTemplate::Parse(t, f); });
        Add("harvester/truck.json",
            [](std::string_view t, std::string_view f) { game::TruckTemplate::Parse(t, f); });
        for (const char* tree : {"ai/bot_tree.json", "ai/autopilot_tree.json"})
            Add(tree, [](std::string_view t, std::string_view f) { game::BotTasks::ParseTree(t, f); });
        // Keys come from the undamaged texts. This parse is outside Check, so a shipped file that
        // is not valid JSON throws out of the constructor.
        std::vector<std::string> keys;
        for (const Kind& k : _kinds) fuzzkit::Mutator::CollectKeys(nlohmann::json::parse(k.text), keys);
        // Replaces the keyless mutator from the initialiser list, with the same seed; nothing has
        // been drawn from the first one.
        _mutate = fuzzkit::Mutator(seed, std::move(keys));
    }

    // Needs at least one loaded file, because the draw indexes _kinds. A second call goes on from
    // the mutator's current state rather than repeating the first inputs.
    Result Run(long count) {
        Result result;
        for (long i = 0; i < count; ++i) {
            const Kind& kind = _kinds[_mutate.Below(_kinds.size())];
            std::string text = _mutate.Mutate(kind.text);
            ++result.inputs;
            std::string why;
            // The clock starts after the mutation, so only parsing and judging the input count
            // towards its time.
            auto t0 = std::chrono::steady_clock::now();
            bool ok = Check(kind, text, result, why);
            auto took = std::chrono::steady_clock::now() - t0;
            // The post-increment runs only for slow inputs and equals 0 just once: the third slow
            // input sees 2, raises the count to 3 and leaves firstSlow alone.
            if (took > std::chrono::seconds(1) && result.slow++ == 0)
                result.firstSlow = kind.file + ", " + std::to_string(text.size()) + " bytes, " +
                                   std::to_string(std::chrono::duration<double>(took).count()) +
                                   " s: " + text.substr(0, 300);
            if (!ok && result.failures++ == 0)
                result.firstFailure = kind.file + ": " + why + "; input: " + text.substr(0, 400);
        }
        return result;
    }

private:
    using Parse = std::function<void(std::string_view text, std::string_view file)>;
    struct Kind {
        std::string file;
        // Stays undamaged: Run mutates from this text each time, so damage does not build up over
        // inputs.
        std::string text;
        Parse parse;
    };

    // A file whose text cannot be loaded adds no entry, and the draws spread over the others.
    void Add(const char* file, Parse parse) {
        auto text = engine::Resources::LoadText(file);
        if (text) _kinds.push_back({file, std::move(*text), std::move(parse)});
    }
    template <class Asset> void AddSettings(const char* file) {
        Add(file, [](std::string_view t, std::string_view f) {
            Asset asset;
            game::SettingsLoader::Parse(t, f, asset);
        });
    }

    // Returns true for a clean load or a well-formed refusal; why is filled only when it returns
    // false.
    static bool Check(const Kind& kind, const std::string& text, Result& result, std::string& why) {
        try {
            kind.parse(text, kind.file);
            return true;
        } catch (const engine::AssetError& e) {
            // Counted before the message is judged, so a badly worded refusal still counts as one.
            ++result.refused;
            std::string_view message = e.what();
            // The first rule broken gives the reason. The name must open the message, and the
            // length limit is inclusive: 1000 bytes pass, 1001 fail.
            if (!message.starts_with(kind.file))
                why = "the message does not name the file: ";
            else if (message.find('\n') != std::string_view::npos ||
                     message.find('\r') != std::string_view::npos)
                why = "the message is not one line: ";
            else if (message.size() > 1000)
                why = "the message is too long for one line: ";
            else
                return true;
            // Copied because the view points into the exception, which ends with this handler.
            why += std::string(message.substr(0, 400));
            return false;
        } catch (const std::exception& e) {
            why = std::string("threw something else: ") + e.what();
            return false;
        }
    }

    fuzzkit::Mutator _mutate;
    std::vector<std::shared_ptr<game::PlantData>> _plants;
    std::vector<Kind> _kinds;
};

} // namespace asset_fuzz
