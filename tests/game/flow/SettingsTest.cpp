/*
 * Tests the five settings assets, the loader that fills them from JSON and the manager that makes
 * them reachable. An asset keeps a list of local entries, but its getters answer from a lookup
 * that is built only when the defaults are pushed, so most tests set or parse entries, push, and
 * then read. The manager publishes its references as shared statics, pushes the defaults and then
 * reports itself ready. Those statics outlive a test, so the fixture clears them before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/records/Settings.h"
#include "game/records/SettingsLoader.h"
#include "game/records/SettingsManager.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Fills the fields most tests need; the bool, the long and the remote flag keep their defaults
// unless a test sets them.
LocalSettingsData Entry(std::string id, game::SettingType type, float f, int i = 0, std::string s = {}) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = type;
    d.FloatValue = f;
    d.IntValue = i;
    d.StringValue = std::move(s);
    return d;
}

// A call that does not throw is recorded as a failure and returns an empty text, so the caller can
// go on to its next case.
template <class F> std::string AssetErrorOf(F&& f) {
    try {
        f();
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no AssetError";
    return {};
}

// Holds the nine sound events without the outer braces, so a test can append keys or cut some off.
// GiftOpen has to stay last, because one case removes everything from its comma onwards.
const char* kAllEvents = R"("ButtonClick": "a", "HarvesterExplosion": "b", "PlantFliedSFX": "c",
    "PlayLevelUp": "d", "GameOverPopup": "e", "UnlockedLevel": "f", "SheafCollected": "g",
    "HarvesterFell": "h", "GiftOpen": "i")";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsManager::ResetForTests(); }
    void TearDown() override { SettingsManager::ResetForTests(); }
};

// Records each adapter's push, and what was already published when it ran.
std::vector<std::string> g_pushes;
// Wraps a settings class so that its push leaves a trace but still does its normal work. The note
// tells whether all five statics were set and whether the manager was ready at that moment, which
// shows the manager's order of steps from the inside.
template <class Base> struct Recording : Base {
    void PushLocalDefaults() override {
        Base::PushLocalDefaults();
        g_pushes.push_back(std::string(this->TypeName()) +
                           (Settings::GameSettings && Settings::UISettings &&
                                    Settings::MonetizationSettings && Settings::FXSettings &&
                                    Settings::SFXSettings
                                ? " published"
                                : " early") +
                           (SettingsManager::IsReady() ? " ready" : ""));
    }
};
} // namespace

// The second "speed" entry is dropped: the lookup keeps 1.5, not 9, and one warning names the
// asset and the id.
TEST_F(SettingsTest, DuplicateIdsWarnOnceAndTheFirstEntryWins) {
    UISettings ui;
    ui.SetName("ui");
    ui.SetLocalProperties({Entry("speed", SettingType::Float, 1.5f),
                           Entry("title", SettingType::String, 0, 0, "A"),
                           Entry("speed", SettingType::Float, 9.0f)});
    LogCapture log;
    ui.PushLocalDefaults();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text,
              "UISettings:: (ui) Contains duplicate of local settings. Id - speed Ignoring.");
    EXPECT_EQ(ui.GetFloat("speed"), 1.5f);
    EXPECT_EQ(ui.GetString("title"), "A");

    // A new push starts from an empty lookup.
    ui.SetLocalProperties({Entry("other", SettingType::Int, 0, 4)});
    // The old ids are gone instead of being merged with the new list. Since "other" is unique, the
    // log still holds just the first warning.
    ui.PushLocalDefaults();
    EXPECT_EQ(ui.FetchLocalData("speed"), nullptr);
    EXPECT_EQ(ui.GetInt("other"), 4);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Each getter reads the field of its own type, whatever type the entry declares. One entry marked
// Int therefore answers with 2.5, 3, a long, a bool and a text.
TEST_F(SettingsTest, GettersReturnNeutralValuesForMissingKeysAndIgnoreTheEntryType) {
    GameSettings s;
    LocalSettingsData mixed = Entry("mixed", SettingType::Int, 2.5f, 3, "three");
    // Too large for 32 bits, so a long that is narrowed on the way would be noticed.
    mixed.LongValue = 1LL << 40;
    mixed.BoolValue = true;
    s.SetLocalProperties({mixed});
    EXPECT_EQ(s.GetInt("mixed"), 0); // nothing served before the push

    s.PushLocalDefaults();
    EXPECT_EQ(s.GetFloat("mixed"), 2.5f);
    EXPECT_EQ(s.GetInt("mixed"), 3);
    EXPECT_EQ(s.GetLong("mixed"), 1LL << 40);
    EXPECT_TRUE(s.GetBool("mixed"));
    EXPECT_EQ(s.GetString("mixed"), "three");
    ASSERT_NE(s.FetchLocalData("mixed"), nullptr);
    EXPECT_EQ(*s.FetchLocalData("mixed"), mixed);

    // An unknown id gives null from the lookup and a zero, false or empty value from the getters.
    // A caller that must tell "missing" from "zero" has to ask FetchLocalData.
    EXPECT_EQ(s.FetchLocalData("absent"), nullptr);
    EXPECT_EQ(s.GetFloat("absent"), 0.0f);
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetLong("absent"), 0);
    EXPECT_FALSE(s.GetBool("absent"));
    EXPECT_EQ(s.GetString("absent"), "");
}

TEST_F(SettingsTest, FreshAssetsHaveTheirDefaults) {
    EXPECT_EQ(MonetizationSettings().BonusPlantPercentages(), (std::vector<float>{0.15f, 0.2f, 0.25f}));
    EXPECT_EQ(SFXSettings().PitchAdjustments(), (std::vector<float>{-0.2f, -0.1f, 0.0f, 0.1f, 0.2f}));
    EXPECT_EQ(GameSettings().LeaderboardSettings(), nullptr);
}

// Loads the real asset files. A silent log means no key in them was unknown, and the names show
// that an asset is called after its file without the extension.
TEST_F(SettingsTest, TheShippedAssetsLoadQuietly) {
    LogCapture log;
    SettingsManager::References refs = SettingsLoader::LoadAll();
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(refs.GameSettings && refs.UISettings && refs.MonetizationSettings && refs.FXSettings &&
                refs.SFXSettings);
    EXPECT_EQ(refs.GameSettings->name(), "game_settings");
    EXPECT_EQ(refs.SFXSettings->name(), "sfx_settings");
    EXPECT_EQ(refs.MonetizationSettings->BonusPlantPercentages(),
              MonetizationSettings().BonusPlantPercentages());
    EXPECT_EQ(refs.SFXSettings->PitchAdjustments(), SFXSettings().PitchAdjustments());
    EXPECT_FALSE(refs.SFXSettings->GiftOpen().empty());
}

// One text mixes known keys, a comment key and two unknown ones. Unknown keys are reported with
// their full path, including the entry's index, and do not stop the entry around them from
// loading.
TEST_F(SettingsTest, JsonFillsEntriesListsAndEventsAndWarnsAboutUnknownKeys) {
    GameSettings game;
    LogCapture log;
    SettingsLoader::Parse(R"({
        "_comment": "note",
        "LeaderboardSettings": "leaderboard/other",
        "Colour": "red",
        "LocalProperties": [
            {"Id": "rate", "SettingType": "Float", "FloatValue": 0.5, "UseRemoteSettings": true},
            {"Id": "big", "SettingType": 4, "LongValue": 5000000000, "Extra": 1},
            {"Id": "label", "SettingType": "String", "StringValue": "hi"}
        ]
    })",
                          "dir/game_settings.json", game);
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) texts.push_back(line.text);
    EXPECT_THAT(
        texts,
        ::testing::UnorderedElementsAre(
            "SettingsLoader:: dir/game_settings.json: /Colour: unknown key, ignored",
            "SettingsLoader:: dir/game_settings.json: /LocalProperties/1/Extra: unknown key, ignored"));
    EXPECT_EQ(game.name(), "game_settings");
    EXPECT_EQ(game.LeaderboardSettingsPath(), "leaderboard/other");
    ASSERT_EQ(game.LocalProperties().size(), 3u);
    EXPECT_TRUE(game.LocalProperties()[0].UseRemoteSettings);
    // The type was given as the number 4, so numbers and names are both accepted.
    EXPECT_EQ(game.LocalProperties()[1].SettingType, SettingType::Long);
    game.PushLocalDefaults();
    EXPECT_EQ(game.GetFloat("rate"), 0.5f);
    // The value is above the 32-bit range, so it must travel as a long from the JSON to the
    // getter.
    EXPECT_EQ(game.GetLong("big"), 5000000000);
    EXPECT_EQ(game.GetString("label"), "hi");

    MonetizationSettings money;
    SettingsLoader::Parse(R"({"BonusPlantPercentages": [0.3]})", "m.json", money);
    // The list from the file replaces the three defaults; it is not appended to them.
    EXPECT_EQ(money.BonusPlantPercentages(), std::vector<float>{0.3f});

    SFXSettings sfx;
    SettingsLoader::Parse(std::string("{") + kAllEvents + "}", "sfx.json", sfx);
    EXPECT_EQ(sfx.ButtonClick(), "a");
    EXPECT_EQ(sfx.PlantFliedSFX(), "c");
    EXPECT_EQ(sfx.GiftOpen(), "i");
    // The JSON names only the events, so the pitch list keeps its defaults.
    EXPECT_EQ(sfx.PitchAdjustments(), SFXSettings().PitchAdjustments());
}

TEST_F(SettingsTest, BadSettingsAreNamedByFileAndPointer) {
    struct Case {
        std::function<void()> parse;
        const char* where;
    };
    // Builds a parse call to run later. The JSON text is captured by value because the argument is
    // gone by the time the case is run.
    auto game = [](std::string json) {
        return [json] {
            GameSettings s;
            SettingsLoader::Parse(json, "s.json", s);
        };
    };
    auto sfx = [](std::string json) {
        return [json] {
            SFXSettings s;
            SettingsLoader::Parse(json, "s.json", s);
        };
    };
    const std::string events = kAllEvents;
    // Covers wrong containers, wrong value types, unknown enum values and required keys that are
    // absent. An IntValue of 3000000000 is a valid number but exceeds the 32-bit maximum of
    // 2147483647. In the case with ButtonClick given twice, the later value is the one that is
    // judged.
    const Case cases[] = {
        {game(R"({"LocalProperties": {}})"), "/LocalProperties"},
        {game(R"({"LocalProperties": [7]})"), "/LocalProperties/0"},
        {game(R"({"LocalProperties": [{"Id": "a"}, {"Id": "b", "FloatValue": "1"}]})"),
         "/LocalProperties/1/FloatValue"},
        {game(R"({"LocalProperties": [{"Id": "a", "SettingType": "Double"}]})"),
         "/LocalProperties/0/SettingType"},
        {game(R"({"LocalProperties": [{"Id": "a", "SettingType": 9}]})"), "/LocalProperties/0/SettingType"},
        {game(R"({"LocalProperties": [{"IntValue": 1}]})"), "/LocalProperties/0/Id"},
        {game(R"({"LocalProperties": [{"Id": "a", "IntValue": 3000000000}]})"),
         "/LocalProperties/0/IntValue"},
        {game(R"({"LeaderboardSettings": 5})"), "/LeaderboardSettings"},
        {sfx("{" + events.substr(0, events.find(", \"GiftOpen\"")) + "}"), "/GiftOpen"},
        {sfx("{" + events + R"(, "ButtonClick": ""})"), "/ButtonClick"},
        {sfx("{" + events + R"(, "PitchAdjustments": [0, false]})"), "/PitchAdjustments/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string message = AssetErrorOf(c.parse);
        EXPECT_EQ(message.rfind(std::string("s.json: ") + c.where + ": ", 0), 0u) << message;
    }

    // A failed parse leaves the asset as it was.
    MonetizationSettings money;
    // The percentages are valid and the entries are not. The helper confirms the error, and the
    // check after it shows that the good half was not applied.
    AssetErrorOf([&] {
        SettingsLoader::Parse(R"({"BonusPlantPercentages": [1], "LocalProperties": 1})", "m", money);
    });
    EXPECT_EQ(money.BonusPlantPercentages(), MonetizationSettings().BonusPlantPercentages());
}

TEST_F(SettingsTest, ManagerPublishesAllFiveThenPushesInOrderThenIsReady) {
    // The list is global, so it is emptied before this test compares its full content.
    g_pushes.clear();
    SettingsManager::References refs;
    refs.GameSettings = std::make_shared<Recording<GameSettings>>();
    refs.UISettings = std::make_shared<Recording<UISettings>>();
    refs.MonetizationSettings = std::make_shared<Recording<MonetizationSettings>>();
    // These two are plain assets and leave no trace, which is why three pushes are expected
    // although five assets are published.
    refs.FXSettings = std::make_shared<FXSettings>();
    refs.SFXSettings = std::make_shared<SFXSettings>();
    refs.UISettings->SetLocalProperties({Entry("k", SettingType::Int, 0, 8)});

    EXPECT_FALSE(SettingsManager::IsReady());
    engine::Scene scene;
    LogCapture log;
    // The object is active, so the manager does its work during this call and the results can be
    // checked directly afterwards.
    scene.CreateGameObject("settings").AddComponent<SettingsManager>(refs);

    // "published" without "ready" on each line means that all five statics were set before the
    // first push, and readiness came after the last of the three. An adapter may therefore use
    // another asset while it pushes.
    EXPECT_EQ(g_pushes, (std::vector<std::string>{"GameSettings published", "UISettings published",
                                                  "MonetizationSettings published"}));
    EXPECT_TRUE(SettingsManager::IsReady());
    EXPECT_EQ(Settings::GameSettings, refs.GameSettings);
    EXPECT_EQ(Settings::UISettings, refs.UISettings);
    EXPECT_EQ(Settings::MonetizationSettings, refs.MonetizationSettings);
    EXPECT_EQ(Settings::FXSettings, refs.FXSettings);
    EXPECT_EQ(Settings::SFXSettings, refs.SFXSettings);
    // Set through the reference before the manager existed and readable now, so the push did build
    // the lookup.
    EXPECT_EQ(Settings::UISettings->GetInt("k"), 8);
    EXPECT_TRUE(log.Lines().empty());
}

// On an inactive object the manager does nothing yet, which leaves time to assign references by
// hand. Activating it runs the same steps as above.
TEST_F(SettingsTest, ManagerOnAnInactiveObjectWaitsAndReportsAMissingReference) {
    engine::Scene scene;
    auto& go = scene.CreateGameObject("settings");
    go.SetActive(false);
    auto& manager = go.AddComponent<SettingsManager>();
    manager.UISettings = std::make_shared<UISettings>();
    EXPECT_FALSE(SettingsManager::IsReady());

    LogCapture log;
    go.SetActive(true);
    EXPECT_TRUE(SettingsManager::IsReady());
    EXPECT_EQ(Settings::UISettings, manager.UISettings);
    // Five references less the one that was assigned leaves four errors. The missing ones are
    // reported by name, but they do not keep the manager from publishing the rest and becoming
    // ready.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("SettingsManager:: (settings) GameSettings is not set"));
}
