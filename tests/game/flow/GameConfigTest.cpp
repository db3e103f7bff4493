/*
 * Pins down the game configuration from its built-in defaults, through JSON parsing, to the
 * shipped asset and the shared current instance. Parsing works on a record that already holds
 * values: named fields are replaced, the others stay, and a failure must leave the record
 * untouched. Most tests parse strings, while the file tests point the global assets root at a
 * temporary directory and must put it back. Constructed records also register themselves as the
 * current instance, so the lifetime of local variables matters here. A last test covers the shader
 * property ids.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ShaderProperty.h"
#include "game/framework/ShaderConst.h"
#include "game/records/GameConfig.h"
#include "game/records/GameConfigLoader.h"
#include "game/records/GameConfigManage.h"

using namespace game;
using engine::AssetError;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Runs `f`, which must throw AssetError, and returns its message.
template <class F> std::string AssetErrorOf(F&& f) {
    // An f that does not throw marks the test as failed and yields an empty string, so the
    // caller's checks on the text still run.
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no AssetError";
    return {};
}

// A private assets root for the file tests; the real one comes back afterwards.
class GameConfigFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep the directory apart from those of other tests and of
    // runs at the same time. The config folder is created here because writing a file does not
    // create its parent.
    void SetUp() override {
        _saved = engine::Resources::Root();
        _dir = std::filesystem::temp_directory_path() /
               ("cropline_config_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "config");
        engine::Resources::SetRoot(_dir);
    }
    void TearDown() override {
        // The root is process-wide state, so it is restored before the directory it points to
        // disappears.
        engine::Resources::SetRoot(_saved);
        std::filesystem::remove_all(_dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Load opens the file.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_dir / path) << text; }

    std::filesystem::path _saved, _dir;
};
} // namespace

TEST(GameConfigTest, FreshRecordHasTheDefaults) {
    GameConfig c;
    EXPECT_EQ(c.RoundTime, 120.0f);
    EXPECT_EQ(static_cast<int>(c.HapticResponse), 0);
    EXPECT_EQ(c.Harvest.MaxInclinationAngle, 10.0f);
    EXPECT_EQ(c.Harvest.InclinationBias, 0.0f);
    EXPECT_EQ(c.Harvest.AmountPerTruck, 750);
    EXPECT_EQ(c.Harvest.LevelThresholds, (std::vector<float>{0.05f, 0.1f, 0.25f}));
    EXPECT_EQ(c.Controls.MinSpeed, 40.0f);
    EXPECT_EQ(c.Controls.MaxSpeed, 40.0f);
    EXPECT_EQ(c.Controls.MinTurnRadius, 20.0f);
    EXPECT_EQ(c.Controls.MaxTurnRadius, 20.0f);
    EXPECT_EQ(c.Controls.ShortSwipeDuration, 0.2f);
    EXPECT_EQ(c.Controls.ShortAngle, 5.0f);
    const auto& d = c.DeathSettings;
    EXPECT_EQ(d.ShowReviveScreenAfter, 1.0f);
    EXPECT_EQ(d.ExplosionTime, 1.5f);
    EXPECT_EQ(d.WreckageHideTime, 1.0f);
    // Not a stored value but a sum: 1.5 of explosion plus 1 until the wreckage hides.
    EXPECT_EQ(d.DeathTime(), 2.5f);
    EXPECT_EQ(d.MinExplosionForce, 20.0f);
    EXPECT_EQ(d.MaxExplosionForce, 20.0f);
    EXPECT_EQ(d.MinCartExplosionForce, 20.0f);
    EXPECT_EQ(d.MaxCartExplosionForce, 20.0f);
    EXPECT_EQ(d.MinExplosionRadius, 1.0f);
    EXPECT_EQ(d.MaxExplosionRadius, 1.0f);
    EXPECT_EQ(c.Global.ReviveTimeout, 5.0f);
}

// Seeds the generator, draws the expected numbers by hand, then seeds it again and draws through
// the getters. The 60 values match only if each getter takes exactly one draw, with its own pair
// of limits. The three ranges differ, so a getter that read another one's limits would show up.
TEST(GameConfigTest, DeathSettingsDrawEachRangeFromTheSharedSource) {
    HarvesterDeathSettings d;
    d.MinExplosionForce = 10, d.MaxExplosionForce = 30;
    d.MinExplosionRadius = 2, d.MaxExplosionRadius = 4;
    d.MinCartExplosionForce = 50, d.MaxCartExplosionForce = 60;

    engine::Random::InitState(7);
    std::vector<float> expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(engine::Random::Range(10.0f, 30.0f));
        expected.push_back(engine::Random::Range(2.0f, 4.0f));
        expected.push_back(engine::Random::Range(50.0f, 60.0f));
    }
    engine::Random::InitState(7);
    std::vector<float> drawn;
    for (int i = 0; i < 20; ++i) {
        drawn.push_back(d.GetHarvesterExplosionForce());
        drawn.push_back(d.GetExplosionRadius());
        drawn.push_back(d.GetCartExplosionForce());
    }
    EXPECT_EQ(drawn, expected);
}

// The current instance behaves like a stack of live records. Construction puts a record on top,
// destruction takes it out, and the next newest one shows again. Copies stay outside of this, so
// passing a config around by value cannot change what the rest of the game reads.
TEST(GameConfigTest, InstanceIsTheNewestLiveConstructedRecord) {
    GameConfig outer;
    EXPECT_EQ(GameConfig::Instance(), &outer);
    {
        GameConfig inner;
        EXPECT_EQ(GameConfig::Instance(), &inner);

        GameConfig snapshot = inner; // a copy is a value, not a new record
        EXPECT_EQ(GameConfig::Instance(), &inner);
        // Assignment changes values alone, so neither side gains or loses its place.
        snapshot = outer;
        EXPECT_EQ(GameConfig::Instance(), &inner);
    }
    EXPECT_EQ(GameConfig::Instance(), &outer); // the newest one still alive
    // The temporary on the right is itself a constructed record, but it dies with this statement,
    // so outer is current again on the next line.
    EXPECT_EQ(GameConfig::Defaults(), GameConfig());
    EXPECT_EQ(GameConfig::Instance(), &outer);

    // A move carries the record's place, and every value.
    GameConfig source;
    source.RoundTime = 77;
    source.Harvest.LevelThresholds = {0.5f};
    source.Global.ReviveTimeout = 9;
    // The copy is taken before the move because source can no longer be relied on for its values
    // afterwards.
    GameConfig expected = source;
    GameConfig moved = std::move(source);
    EXPECT_EQ(GameConfig::Instance(), &moved);
    EXPECT_EQ(moved, expected);

    engine::Scene scene;
    GameConfig authored = moved;
    authored.RoundTime = 33;
    // `authored` is a copy and holds no place of its own; the config inside the component does,
    // and it becomes the newest record.
    auto& manage = scene.CreateGameObject("config").AddComponent<GameConfigManage>(authored);
    EXPECT_EQ(GameConfig::Instance(), &manage.config);
    EXPECT_EQ(manage.config.RoundTime, 33.0f);
    // Destroyed at once, while the scene still lives, so the fallback to `moved` can be seen right
    // away.
    scene.DestroyImmediate(manage);
    EXPECT_EQ(GameConfig::Instance(), &moved);
}

// Overrides some fields in each section and then checks a neighbour that was not named. The truck
// amount of 1000000000000 needs more than 32 bits, and an empty section such as Global changes
// nothing.
TEST(GameConfigTest, JsonOverridesTheFieldsItNamesAndKeepsTheRest) {
    GameConfig c;
    GameConfigLoader::Parse(R"({
        "RoundTime": 90,
        "HapticResponse": "HeavyImpact",
        "Harvest": {"AmountPerTruck": 1000000000000, "LevelThresholds": [0, 0.5]},
        "Controls": {"MinSpeed": 30, "MaxSpeed": 45.5},
        "DeathSettings": {"WreckageHideTime": 2},
        "Global": {}
    })",
                            "game_config.json", c);
    EXPECT_EQ(c.RoundTime, 90.0f);
    EXPECT_EQ(c.HapticResponse, VibroTypes::HeavyImpact);
    EXPECT_EQ(c.Harvest.AmountPerTruck, 1000000000000);
    EXPECT_EQ(c.Harvest.LevelThresholds, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(c.Harvest.MaxInclinationAngle, 10.0f);
    EXPECT_EQ(c.Controls.MinSpeed, 30.0f);
    EXPECT_EQ(c.Controls.MaxSpeed, 45.5f);
    EXPECT_EQ(c.Controls.ShortAngle, 5.0f);
    // The file sets only the hide time, so the sum mixes both sources: 1.5 by default plus 2 from
    // the JSON.
    EXPECT_EQ(c.DeathSettings.DeathTime(), 3.5f);
    EXPECT_EQ(c.Global.ReviveTimeout, 5.0f);

    // An enum may be given by number as well as by name. The second parse runs on the same record.
    GameConfigLoader::Parse(R"({"HapticResponse": 3})", "game_config.json", c);
    EXPECT_EQ(c.HapticResponse, VibroTypes::Warning);
}

TEST(GameConfigTest, AFieldOfTheWrongTypeIsNamedByItsPointer) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Some values have the right JSON type but do not fit: 18446744073709551615 is beyond a signed
    // 64-bit integer, 1e300 is beyond a float, and 42 is no haptic value. An array element is
    // named by its index, and a wrong root has no path, so it is called the top level.
    const Case cases[] = {
        {R"({"RoundTime": "long"})", "/RoundTime"},
        {R"({"Controls": {"MinSpeed": "fast"}})", "/Controls/MinSpeed"},
        {R"({"Controls": 3})", "/Controls"},
        {R"({"Harvest": {"AmountPerTruck": 7.5}})", "/Harvest/AmountPerTruck"},
        {R"({"Harvest": {"AmountPerTruck": 18446744073709551615}})", "/Harvest/AmountPerTruck"},
        {R"({"Harvest": {"LevelThresholds": 0.1}})", "/Harvest/LevelThresholds"},
        {R"({"Harvest": {"LevelThresholds": [0.1, "x"]}})", "/Harvest/LevelThresholds/1"},
        {R"({"HapticResponse": "Loud"})", "/HapticResponse"},
        {R"({"HapticResponse": 42})", "/HapticResponse"},
        {R"({"DeathSettings": {"ExplosionTime": null}})", "/DeathSettings/ExplosionTime"},
        {R"({"Global": {"ReviveTimeout": true}})", "/Global/ReviveTimeout"},
        {R"({"RoundTime": 1e300})", "/RoundTime"},
        {R"([1, 2])", "top level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        GameConfig config;
        std::string message =
            AssetErrorOf([&] { GameConfigLoader::Parse(c.json, "cfg/game_config.json", config); });
        // Finding the text at position 0 makes this a starts-with test: file, then path, then the
        // reason, each followed by a colon.
        EXPECT_EQ(message.rfind(std::string("cfg/game_config.json: ") + c.where + ": ", 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(config, GameConfig()); // nothing half-applied
    }
}

// A misspelt key must not fail the load, but it must be seen: RoundTme leaves the round at 120 and
// logs a warning with its path. The "_comment" keys are passed over without one, at the top level
// and inside a section.
TEST(GameConfigTest, UnknownKeysAreWarnedAboutAndSkippedCommentsAreNot) {
    LogCapture log;
    GameConfig c;
    GameConfigLoader::Parse(R"({
        "_comment": "authored note",
        "RoundTme": 60,
        "Controls": {"_comment": "x", "MinSpeed": 35, "Turbo": true}
    })",
                            "game_config.json", c);
    EXPECT_EQ(c.RoundTime, 120.0f);
    EXPECT_EQ(c.Controls.MinSpeed, 35.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) texts.push_back(line.text);
    // The order of the two warnings is left open.
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre(
                           "GameConfigLoader:: game_config.json: /RoundTme: unknown key, ignored",
                           "GameConfigLoader:: game_config.json: /Controls/Turbo: unknown key, ignored"));
}

TEST(GameConfigTest, TheShippedAssetLoadsQuietlyWithPercentLevelSteps) {
    LogCapture log;
    GameConfig loaded;
    loaded.RoundTime = -1; // must be overwritten by the file
    GameConfigLoader::Load(loaded);
    // The harvested amount is a percentage: the shipped steps are whole percents from 0.
    EXPECT_EQ(loaded.Harvest.LevelThresholds, (std::vector<float>{0, 5, 10, 25}));
    // Turning far tighter than the fallback lets a person turn inside the view.
    EXPECT_EQ(loaded.Controls.MinTurnRadius, 2.5f);
    EXPECT_EQ(loaded.Controls.MaxTurnRadius, 2.5f);
    // A crash is felt in the hand.
    EXPECT_EQ(loaded.HapticResponse, VibroTypes::HeavyImpact);
    // The fields that are meant to differ are set back to their defaults, so comparing whole
    // records proves that each remaining shipped value equals its built-in one. A new deliberate
    // difference in the asset has to be checked above and reset here.
    GameConfig fallback;
    loaded.HapticResponse = fallback.HapticResponse;
    loaded.Harvest.LevelThresholds = fallback.Harvest.LevelThresholds;
    loaded.Controls.MinTurnRadius = fallback.Controls.MinTurnRadius;
    loaded.Controls.MaxTurnRadius = fallback.Controls.MaxTurnRadius;
    EXPECT_EQ(loaded, fallback);
    EXPECT_TRUE(log.Lines().empty());
}

// Runs one record through an absent, a broken and an empty file. Each must raise an AssetError,
// and the record must still equal the defaults at the end.
TEST_F(GameConfigFileTest, MissingOrMalformedFilesStopWithOneLineNamingTheFile) {
    GameConfig c;
    std::string missing = AssetErrorOf([&] { GameConfigLoader::Load(c); });
    EXPECT_NE(missing.find("config/game_config.json"), std::string::npos) << missing;
    EXPECT_NE(missing.find("not found"), std::string::npos) << missing;

    Write("config/game_config.json", "{\n  \"RoundTime\": 90,\n  \"Controls\": {\n}");
    std::string malformed = AssetErrorOf([&] { GameConfigLoader::Load(c); });
    EXPECT_EQ(malformed.rfind((_dir / "config/game_config.json").string() + ": malformed JSON: ", 0), 0u)
        << malformed;
    EXPECT_NE(malformed.find("line 4"), std::string::npos) << malformed;
    EXPECT_EQ(malformed.find('\n'), std::string::npos);

    // An empty file exists, so it counts as malformed and not as missing.
    Write("config/game_config.json", "");
    EXPECT_NE(AssetErrorOf([&] { GameConfigLoader::Load(c); }).find("malformed JSON"), std::string::npos);
    EXPECT_EQ(c, GameConfig());
}

// Asking for the same name twice has to give the same id, which is why the constants can be
// compared with a fresh lookup. Different names need different ids, and an id leads back to its
// name.
TEST(GameConfigTest, ShaderConstIdsAreInternedPropertyNames) {
    EXPECT_EQ(ShaderConst::Color(), engine::ShaderProperty::PropertyToID("_Color"));
    EXPECT_EQ(ShaderConst::Alpha(), engine::ShaderProperty::PropertyToID("_Alpha"));
    EXPECT_EQ(ShaderConst::UnderlayColor(), engine::ShaderProperty::PropertyToID("_UnderlayColor"));
    EXPECT_NE(ShaderConst::Color(), ShaderConst::Alpha());
    EXPECT_NE(ShaderConst::Color(), ShaderConst::UnderlayColor());
    EXPECT_EQ(engine::ShaderProperty::NameOf(ShaderConst::UnderlayColor()), "_UnderlayColor");
    EXPECT_EQ(engine::ShaderProperty::NameOf(0), "");
}
