/*
 * Checks how a culture is chosen from the system's preferred locales, how texts are looked up in
 * it, and that the shipped translations agree with each other. The fixture tests write small
 * locale files and go through the static culture manager and loader, where the first lookup
 * settles the culture and later ones build on it. The last two tests use the shipped assets
 * instead: one compares each culture's table with the English one, the other runs the fuzzer.
 */
#include <map>
#include <set>

#include "LocaleTestSupport.h"
#include "game/presentation/Locale.h"
#include "game/presentation/LocaleFuzzer.h"
#include "game/presentation/SupportedCultures.h"

using namespace game;
using namespace locale_test;

namespace {
class CultureTest : public LocaleFixture {
protected:
    // Writes texts for two cultures. ru-RU is left without a file on purpose, as the fallback test
    // needs a supported culture that cannot be loaded.
    void SetUp() override {
        LocaleFixture::SetUp();
        WriteLocale("en-US", "hello:Hello\n");
        WriteLocale("uk-UA", "hello:Привіт\n");
        subscription = CultureManager::CultureChanged().Subscribe(
            [this](const std::string& c) { changes.push_back(c); });
    }
    void TearDown() override {
        // The callback captures this fixture while the event is static, so it must be unsubscribed
        // before the fixture goes.
        subscription.Dispose();
        LocaleFixture::TearDown();
    }
    engine::Disposable subscription;
    std::vector<std::string> changes;
};
} // namespace

TEST(CultureChoice, PreferredLocalesPickTheFirstShippedLanguage) {
    struct Case {
        std::vector<std::string> preferred;
        const char* culture;
    };
    // Entries are tried in order and matched by language, ignoring case, region and the kind of
    // separator. In the first case "de" is not shipped, so "ru_RU" wins before "uk" is reached.
    // Lists with no usable entry give en-US.
    for (const Case& c : {Case{{"de", "ru_RU", "uk"}, "ru-RU"}, Case{{"uk"}, "uk-UA"},
                          Case{{"ru-BY"}, "ru-RU"}, Case{{"en_GB"}, "en-US"}, Case{{"UK-ua"}, "uk-UA"},
                          Case{{"fr-FR", "ja"}, "en-US"}, Case{{}, "en-US"}, Case{{"", "-"}, "en-US"}})
        EXPECT_EQ(CultureManager::CultureForLocales(c.preferred), c.culture)
            << (c.preferred.empty() ? "(none)" : c.preferred[0]);
}

TEST_F(CultureTest, TheFirstLookupTakesTheSystemCulture) {
    PreferLocales({"uk-UA"});
    EXPECT_EQ(Locale::GetLocal("hello"), "Привіт");
    EXPECT_EQ(CultureManager::SystemCulture(), "uk-UA");
    EXPECT_EQ(CultureManager::CurrentCulture(), "uk-UA");
    // A single change, although the lookup and both getters asked for the culture.
    EXPECT_EQ(changes, (std::vector<std::string>{"uk-UA"}));
}

TEST_F(CultureTest, ACultureWithoutTextsFallsBackToEnglish) {
    PreferLocales({"ru-RU"}); // a supported culture whose file is missing here
    EXPECT_EQ(CultureManager::CurrentCulture(), "en-US");
    EXPECT_EQ(Locale::GetLocal("hello"), "Hello");
    for (const char* name : {"de-DE", "../en-US", "en-US/../uk-UA", ""}) {
        // Goes back to Ukrainian on each pass, so that English afterwards comes from the rejected
        // name and is not left over from the pass before.
        CultureManager::SetLanguage("uk-UA");
        CultureManager::SetLanguage(name);
        EXPECT_EQ(CultureManager::CurrentCulture(), "en-US") << name;
        EXPECT_EQ(Locale::GetLocal("hello"), "Hello") << name;
    }
    // The cache has an entry for the missing file, but an empty one, so at() succeeds and the
    // optional holds no table.
    EXPECT_FALSE(LocalizationLoader::PreLoadedCache().at("ru-RU").has_value());
    EXPECT_EQ(LocalizationLoader::ConstructCulturePath("../en-US"), "");
}

TEST_F(CultureTest, WithNoTextsAtAllEveryLookupIsEmpty) {
    std::filesystem::remove_all(root / "Localization");
    EXPECT_EQ(Locale::GetLocal("hello"), "");
    EXPECT_TRUE(LocalizationLoader::Localization().empty());
    EXPECT_EQ(CultureManager::CurrentCulture(), "en-US");
}

TEST_F(CultureTest, ReloadingReadsTheFileAgain) {
    // Loads the old text first, so that the reload has something to replace.
    EXPECT_EQ(Locale::GetLocal("hello"), "Hello");
    WriteLocale("en-US", "hello:Howdy\n");
    Locale::ReloadResources();
    EXPECT_EQ(Locale::GetLocal("hello"), "Howdy");
}

// The shipped texts: every culture has every key, a text for it, and the same placeholders.
TEST(ShippedLocales, EveryCultureTranslatesEveryKey) {
    engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
    // Collects the parts in braces, so "{0} of {1}" gives {0} and {1}. A multiset lets a
    // translation reorder placeholders but not drop or repeat one. An opening brace with no
    // closing one is skipped.
    auto placeholders = [](const std::string& text) {
        std::multiset<std::string> found;
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1))
            if (std::size_t close = text.find('}', open); close != std::string::npos)
                found.insert(text.substr(open, close - open + 1));
        return found;
    };
    std::map<std::string, std::string> english;
    for (std::string_view culture : SupportedCultures::Cultures) {
        auto text = engine::Resources::LoadText(LocalizationLoader::ConstructCulturePath(culture));
        ASSERT_TRUE(text) << culture;
        LocalizationLoader::Table table;
        LocalizationLoader::Parse(*text, table);
        // English has to come first in Cultures: a culture ahead of it would be compared with an
        // empty map and fail on the size.
        if (culture == SupportedCultures::English) english = {table.begin(), table.end()};
        EXPECT_EQ(table.size(), english.size()) << culture;
        for (const auto& [key, value] : english) {
            auto it = table.find(key);
            // With equal sizes, finding each English key also rules out extra keys. The assertion
            // ends the test before a missing entry could be dereferenced.
            ASSERT_NE(it, table.end()) << culture << " lacks " << key;
            EXPECT_FALSE(Locale::StripControl(it->second).empty()) << culture << " " << key;
            EXPECT_EQ(placeholders(it->second), placeholders(value)) << culture << " " << key;
        }
    }
    for (const char* key :
         {"best", "secondsLeft", "play", "revive", "gameOver", "timeout", "leaderboard", "skins", "sound",
          "music", "vibration", "playerName", "pause", "exitTitle", "levelUp", "rank1"})
        EXPECT_TRUE(english.count(key)) << key;
    EXPECT_EQ(english["secondsLeft"].front(), ' '); // it follows the number directly
}

TEST(LocaleFuzz, MutatedTextsAlwaysGiveASoundTable) {
    engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer slows each input down, so fewer are run under it.
    const int inputs = 3000;
#else
    const int inputs = 20000;
#endif
    LocaleFuzzer::Report report = LocaleFuzzer::Run(inputs, 1234);
    // Makes sure that the run was not cut short, which would make zero failures mean little.
    EXPECT_EQ(report.inputs, inputs);
    EXPECT_EQ(report.failures, 0) << report.firstFailure;
}
