/*
 * Checks the skin catalogue from two sides. The shipped assets are loaded from disk and
 * cross-checked against the level settings and the English texts, while small JSON texts built in
 * memory pin down single fields and error messages. Group and Catalogue put together a well-formed
 * text into which a test splices the deviation it is about. The shipped test must set the resource
 * root before it loads anything; the others hand their text straight to the parser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/presentation/LocalizationLoader.h"
#include "game/progress/LevelsSettingsLoader.h"
#include "game/skins/SkinGroupListLoader.h"

using namespace game;

namespace {

// One group: `skins` skins "<id>_0".., with the given extra fields spliced in.
std::string Group(const std::string& id, int skins, const std::string& extra = "",
                  const std::string& skinExtra = "") {
    // The extra text must bring its own leading comma and follows SkinNameKey. It may repeat a key
    // already written: the empty SkinNameKey and repeated Id cases below expect the later value to
    // count.
    std::string s =
        R"({"Id": ")" + id + R"(", "SkinNameKey": "name_)" + id + "\"" + extra + R"(, "Skins": [)";
    // skinExtra goes to skin 1 alone, so skin 0 stays plain for comparison and errors in a skin
    // are expected under Skins/1. With fewer than two skins it is dropped.
    for (int i = 0; i < skins; ++i)
        s += (i ? "," : "") + std::string(R"({"Id": ")") + id + "_" + std::to_string(i) +
             R"(", "ModelTemplate": "m")" + (i == 1 ? skinExtra : "") + "}";
    return s + "]}";
}

// The default names group "a", so a text without that group has to pass its own def. An empty def
// leaves the field out altogether.
std::string Catalogue(const std::string& groups, const std::string& def = R"(, "DefaultSkinGroup": "a")") {
    return R"({"AllGroups": [)" + groups + "]" + def + "}";
}

} // namespace

TEST(SkinGroupListLoader, TheShippedCatalogueHasEveryGroupTheFieldsName) {
    engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
    engine::LogCapture log;
    auto list = SkinGroupListLoader::Load();
    // Counted before the levels and texts are read, so the catalogue load alone has to be free of
    // warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    log.Clear();
    ASSERT_NE(list->DefaultSkinGroup, nullptr);
    EXPECT_EQ(list->DefaultSkinGroup->Id(), "skins_classic");
    for (const char* id : {"skins_classic", "skins_farm", "skins_neon", "skins_desert", "skins_winter"})
        EXPECT_NE(list->GetGroupById(id), nullptr) << id;

    // Every group a field grants exists, and a group has more variants than any field has bots, so
    // the player and the bots of a match never share one.
    auto levels = LevelsSettingsLoader::LoadWithPlants();
    int mostBots = 0;
    for (const LevelData& level : levels->levels) {
        mostBots = std::max(mostBots, level.botsCount);
        if (level.HasSkinGroupToUnlock()) {
            EXPECT_NE(list->GetGroupById(level.SkinGroupToUnlock()), nullptr) << level.LevelId;
        }
    }
    // Had no level been read, mostBots would still be 0 and the size check below would pass for
    // any group that holds a skin.
    ASSERT_GT(mostBots, 0);

    LocalizationLoader::Table english;
    LocalizationLoader::Parse(*engine::Resources::LoadText("Localization/en-US/locale"), english);
    // One set for all groups, so an id shared by two groups fails as well as one repeated inside a
    // group.
    std::set<std::string> skinIds;
    for (const auto& group : list->AllGroups()) {
        EXPECT_GT(group->TotalCount(), mostBots) << group->Id();
        EXPECT_TRUE(english.count(group->SkinNameKey)) << group->SkinNameKey;
        if (group->HasBoost) {
            EXPECT_TRUE(english.count(group->Boost->DescriptionKey)) << group->Boost->DescriptionKey;
            EXPECT_GT(group->Boost->Percentage, 0.0f);
        }
        for (const auto& skin : group->Skins()) {
            EXPECT_TRUE(skinIds.insert(skin->Id()).second) << skin->Id();
            EXPECT_FALSE(skin->ModelTemplate.empty());
            EXPECT_GE(skin->DestructionParticlesGradient.size(), 2u) << skin->Id();
            // Bright and saturated: a strong channel well apart from the weakest.
            const auto& c = skin->Color;
            // Both limits are needed: white reaches hi 1 but has a spread of 0. White is also what
            // a skin without a Color gets, so a forgotten colour fails here.
            float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            EXPECT_GE(hi, 0.8f) << skin->Id();
            EXPECT_GE(hi - lo, 0.5f) << skin->Id();
            EXPECT_EQ(c.a, 1.0f) << skin->Id();
        }
    }
}

TEST(SkinGroupListLoader, ReadsEveryAuthoredField) {
    auto list = SkinGroupListLoader::Parse(
        Catalogue(Group("a", 2, R"(, "HasBoost": true, "Boost": {"DescriptionKey": "d", "Percentage": 0.05})",
                        R"(, "Color": [0.2, 0.4, 0.6], "HasWheels": false, "DestructionParticlesGradient":
                           [{"Color": [1, 0, 0, 1]}, {"Color": [0, 0, 0, 0]}])")),
        "skin_groups.json");
    const SkinGroup& a = *list->DefaultSkinGroup;
    EXPECT_EQ(a.SkinNameKey, "name_a");
    ASSERT_TRUE(a.HasBoost);
    EXPECT_EQ(a.Boost->DescriptionKey, "d");
    EXPECT_FLOAT_EQ(a.Boost->Percentage, 0.05f);
    // Skin 0 has none of the optional fields and shows the defaults: opaque white, with wheels.
    const SkinData& plain = *a.GetSkinAt(0);
    EXPECT_EQ(plain.Color, (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(plain.HasWheels);
    const SkinData& authored = *a.GetSkinAt(1);
    EXPECT_EQ(authored.Id(), "a_1");
    // Three components are enough; the missing alpha becomes 1.
    EXPECT_EQ(authored.Color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FALSE(authored.HasWheels);
    EXPECT_EQ(authored.DestructionParticlesGradient,
              (std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 0, 0}}));
    EXPECT_EQ(list->name(), "skin_groups");
}

TEST(SkinGroupListLoader, ABadCatalogueStopsStartUpNamingTheField) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Paths count from 0. Some texts break two rules, and the message fixes which is reported:
    // with no groups the default "a" names nothing either, yet the empty list is named. The
    // ModelTemplate case is written out by hand because Group fills that field in.
    const Case cases[] = {
        {Catalogue(Group("a", 2), ""), "/DefaultSkinGroup: required"},
        {Catalogue(Group("a", 2), R"(, "DefaultSkinGroup": "b")"), "/DefaultSkinGroup: names no group"},
        {Catalogue(""), "/AllGroups: holds no skin group"},
        {Catalogue(Group("a", 1)), "/AllGroups/0/Skins: holds 1 skins"},
        {Catalogue(Group("a", 3) + "," + Group("b", 2)),
         "/AllGroups/1/Skins: holds 2 skins, the first group 3"},
        {Catalogue(Group("a", 2) + "," + Group("a", 2)),
         "/AllGroups/1/Id: skin group id \"a\" is used twice"},
        {Catalogue(Group("a", 2, "", R"(, "Id": "a_0")")), "/AllGroups/0/Skins/1/Id"},
        {Catalogue(Group("a", 2, R"(, "HasBoost": true)")),
         "/AllGroups/0/HasBoost: is true, but the group has no Boost"},
        {Catalogue(Group("a", 2, R"(, "Boost": {"DescriptionKey": "d", "Percentage": 3})")),
         "/AllGroups/0/Boost/Percentage: must lie in 0..1"},
        {Catalogue(Group("a", 2, "", R"(, "Color": [1, 0])")),
         "/AllGroups/0/Skins/1/Color: expected [r, g, b]"},
        {Catalogue(Group("a", 2, "", R"(, "Color": [])")), "/AllGroups/0/Skins/1/Color: expected [r, g, b]"},
        {Catalogue(Group("a", 2, "", R"(, "Color": [2, 0, 0])")),
         "/AllGroups/0/Skins/1/Color: colour components"},
        {Catalogue(Group("a", 2, "", R"(, "HasWheels": "yes")")),
         "/AllGroups/0/Skins/1/HasWheels: expected true or false"},
        {Catalogue(Group("a", 2, R"(, "SkinNameKey": "")")), "/AllGroups/0/SkinNameKey: must not be empty"},
        {R"({"AllGroups": [{"Id": "a", "SkinNameKey": "k", "Skins": [{"Id": "s"}, {"Id": "t"}]}]})",
         "/AllGroups/0/Skins/0/ModelTemplate: required"},
        {"{\"AllGroups\": [", "skins.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        try {
            SkinGroupListLoader::Parse(c.text, "skins.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind from position 0 can match only at the start, so this asks that the message
            // begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("skins.json", 0), 0u) << e.what();
        }
    }
}
