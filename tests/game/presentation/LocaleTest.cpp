/*
 * Checks localisation from the raw table text up to the widgets that show it. Parsing is tested
 * alone on strings; the other tests write small locale files, and most of them go through a Locale
 * component in the active scene. A binding ties a text to a key, writes it at once and writes it
 * again when CultureManager changes the language. The tests therefore bind first, switch language
 * and then read what the fake widgets recorded. Loader and culture manager are static, and the
 * fixture resets them around each test.
 */
#include <map>

#include "LocaleTestSupport.h"
#include "engine/core/Scene.h"
#include "game/presentation/DropdownLocalizer.h"
#include "game/presentation/Locale.h"
#include "game/presentation/LocaleExt.h"
#include "game/presentation/TextLocalizer.h"

using namespace game;
using namespace locale_test;

namespace {

// Copies the table into an ordered map, so a test can compare it with a literal whatever order the
// table keeps.
std::map<std::string, std::string> Parsed(std::string_view text) {
    LocalizationLoader::Table table;
    LocalizationLoader::Parse(text, table);
    return {table.begin(), table.end()};
}

class LocaleTest : public LocaleFixture {
protected:
    // The base call has to come first: it empties and recreates the root that WriteLocale writes
    // under.
    void SetUp() override {
        LocaleFixture::SetUp();
        WriteLocale("en-US", "score:Score\r\n"
                             "points:Points\r\n"
                             "title:Harvest\ttime\r\n"
                             "empty:\r\n"
                             "ofTotal:{0} of {1}\r\n"
                             "braces:{{{0}}} {3}\r\n"
                             "best:Best\r\n");
        // Line ends are plain here, unlike the English file, and title, empty and braces have no
        // Russian entry.
        WriteLocale("ru-RU", "score:Очки\npoints:Баллы\nbest:Рекорд\nofTotal:{0} из {1}\n");
        engine::Scene::SetActive(&scene);
        locale = &scene.CreateGameObject("Locale").AddComponent<Locale>();
    }
    FakeText& MakeText(const char* name = "Text") {
        return scene.CreateGameObject(name).AddComponent<FakeText>();
    }

    engine::Scene scene;
    Locale* locale = nullptr;
};

} // namespace

// The first non-empty piece is the key and the rest are joined again with single colons:
// "edges:a::b:" gives the pieces edges, a and b, so edges maps to "a:b". ":x" leaves x as a key
// with an empty value, and ":::" leaves no entry. A line is a comment only when the slashes are
// its very first characters. A repeated key keeps its last value, and a carriage return stays in
// the value until lookup.
TEST(LocaleFormat, LinesSplitAtColonsWithEmptyPiecesDropped) {
    EXPECT_EQ(Parsed("title:Harvest: now\n"
                     "double::x\n"
                     "bare:\n"
                     ":x\n"
                     "// note:text\n"
                     ":::\n"
                     "\n"
                     "edges:a::b:\n"
                     "single\n"
                     "k:first\n"
                     "k:second\n"
                     "cr:value\r\n"
                     "  // spaced:kept\n"),
              (std::map<std::string, std::string>{{"title", "Harvest: now"},
                                                  {"double", "x"},
                                                  {"bare", ""},
                                                  {"x", ""},
                                                  {"edges", "a:b"},
                                                  {"single", ""},
                                                  {"k", "second"},
                                                  {"cr", "value\r"},
                                                  {"  // spaced", "kept"}}));
    // A byte-order mark from the editor is not part of the first key.
    EXPECT_EQ(Parsed("\xEF\xBB\xBF"
                     "first:one"),
              (std::map<std::string, std::string>{{"first", "one"}}));
}

TEST_F(LocaleTest, LookupsStripControlCharactersAndMissKeysQuietly) {
    EXPECT_EQ(Locale::GetLocal("score"), "Score"); // the file has Windows line ends
    // The tab is removed, not turned into a space, so the two words run together.
    EXPECT_EQ(Locale::GetValue("title"), "Harvesttime");
    EXPECT_EQ(Locale::GetValue("missing"), "");
    EXPECT_FALSE(Locale::ContainsKey("missing"));
    // A key with an empty value is still present. Since GetValue returns "" for it and for a
    // missing key alike, only ContainsKey tells the two apart.
    EXPECT_TRUE(Locale::ContainsKey("empty"));
    EXPECT_EQ(Locale::GetValue("empty"), "");
    EXPECT_EQ(Locale::GetValue(""), "");
    // C1 controls go too, the Cyrillic letters around them stay whole.
    EXPECT_EQ(Locale::StripControl("\xD0\x9F\xC2\x85\xD0\xB0\x7F"), "\xD0\x9F\xD0\xB0");
    // Taking out the \x01 must not leave a C1 control made of its neighbours.
    EXPECT_EQ(Locale::StripControl("a\xC2\x01\x85"), "a\x85");
}

// The key is cut at the separator and each piece adds its part. A plain piece is looked up, one
// starting with $ is inserted as written without the $, and one starting with * is skipped. So
// "score|$: |*note|points" becomes "Score", ": ", nothing, "Points". Empty pieces, missing keys
// and "$$" add nothing.
TEST_F(LocaleTest, MultiKeyTextsJoinPiecesSkipAndInsertLiterally) {
    struct Case {
        const char* key;
        char separator;
        const char* text;
    };
    for (const Case& c : {Case{"score|$: |*note|points", '|', "Score: Points"},
                          Case{"score|$ - |points", '|', "Score - Points"},
                          Case{"score||missing|$$|points", '|', "ScorePoints"},
                          Case{"best/$ 42%", '/', "Best 42%"}, Case{"", '|', ""}})
        EXPECT_EQ(locale->ParsedValue(c.key, c.separator), c.text) << c.key;
}

TEST_F(LocaleTest, FormatBindingsFillParametersPlainOrLookedUp) {
    FakeText& plain = MakeText("Plain");
    FakeText& looked = MakeText("Looked");
    FakeText& noKey = MakeText("NoKey");
    FakeText& odd = MakeText("Odd");
    LocaleExt::BindFormat(plain, "ofTotal", {"3", "5"});
    // Here the parameters are keys themselves: score and points are looked up before they fill {0}
    // and {1}.
    LocaleExt::BindFormatLocalizeParams(looked, "ofTotal", {"score", "points"});
    engine::LogCapture log;
    LocaleExt::BindFormat(noKey, "missing", {"1"});
    // In "{{{0}}} {3}" the doubled braces stand for single ones and {0} becomes 7, which gives
    // "{7}".
    LocaleExt::BindFormat(odd, "braces", {"7"});
    EXPECT_EQ(plain.text, "3 of 5");
    EXPECT_EQ(looked.text, "Score of Points");
    EXPECT_EQ(noKey.text, "");
    EXPECT_EQ(odd.text, "{7} {3}"); // a placeholder without a parameter stays as written
    EXPECT_TRUE(log.Contains("Locale:: No text for format key \"missing\""));
}

// Binding a text that is already bound replaces its entry. Were it added as a second one, a
// language change would write the text twice, and the older key could win.
TEST_F(LocaleTest, ABindingFollowsItsLastKeyAndEachCultureChangeOnce) {
    FakeText& text = MakeText();
    locale->Bind(text, "score");
    locale->BindMultikey(text, "best|$: |points", '|', false);
    EXPECT_EQ(text.text, "Best: Points");
    EXPECT_EQ(locale->BindingCount(), 1u);
    // Binding has already written the text, so the count is taken here and only the writes of the
    // language change are compared.
    int writes = text.writes;
    CultureManager::SetLanguage("ru-RU");
    EXPECT_EQ(text.writes, writes + 1);
    EXPECT_EQ(text.text, "Рекорд: Баллы");
    CultureManager::SetLanguage("en-US");
    EXPECT_EQ(text.text, "Best: Points");
}

TEST_F(LocaleTest, ATextThatIsGoneIsNeverWrittenAndItsBindingGoes) {
    FakeText& kept = MakeText("Kept");
    FakeText& gone = MakeText("Gone");
    locale->Bind(kept, "score");
    locale->Bind(gone, "score");
    // The binding is not told of this. The entry is found dead and dropped by the time the
    // language change is done.
    scene.DestroyImmediate(gone.gameObject());
    CultureManager::SetLanguage("ru-RU");
    EXPECT_EQ(kept.text, "Очки");
    EXPECT_EQ(locale->BindingCount(), 1u);
    // A new scene sweeps the bindings of the old one.
    engine::Scene next("Next");
    engine::Scene::SetActive(&next);
    scene.DestroyImmediate(kept.gameObject());
    FakeText& fresh = next.CreateGameObject("Fresh").AddComponent<FakeText>();
    // Two bindings would be left if the one of the destroyed text had stayed, so a count of 1
    // shows that it was swept.
    locale->Bind(fresh, "best");
    EXPECT_EQ(locale->BindingCount(), 1u);
    // The local scene is destroyed when the test ends, so the fixture's scene is made active again
    // before that.
    engine::Scene::SetActive(&scene);
}

TEST_F(LocaleTest, LocalizersBindTheirTextAndDropdownOptions) {
    auto& go = scene.CreateGameObject("Label");
    auto& label = go.AddComponent<FakeText>();
    go.AddComponent<TextLocalizer>().Key = "score";

    auto& listObject = scene.CreateGameObject("List");
    auto& list = listObject.AddComponent<FakeDropdown>();
    list.options = {"?", "?", "?"};
    list.selected = 1;
    list.caption = &scene.CreateGameObject("Caption").AddComponent<FakeText>();
    listObject.AddComponent<DropdownLocalizer>().Keys = {"score", "points"}; // fewer keys than options

    // The localizers bind when they start, not when they are added, which is why Key and Keys can
    // be set after AddComponent. Options beyond the last key keep their text, like the third one
    // here.
    scene.RunPendingStarts();
    EXPECT_EQ(label.text, "Score");
    EXPECT_EQ(list.options, (std::vector<std::string>{"Score", "Points", "?"}));
    EXPECT_EQ(list.caption->text, "Points");

    // Nothing announces this change. The caption picks up the new selection when the language
    // change rewrites the options.
    list.selected = 0;
    CultureManager::SetLanguage("ru-RU");
    EXPECT_EQ(label.text, "Очки");
    EXPECT_EQ(list.options, (std::vector<std::string>{"Очки", "Баллы", "?"}));
    EXPECT_EQ(list.caption->text, "Очки");
}

// A damaged table the size of a disk is not read: its keys show, as for a missing table.
TEST_F(LocaleTest, AHugeTableIsRefusedByItsSize) {
    // A small file for another culture loads first, which shows that the path and format are right
    // and that the refusal below has another cause.
    WriteLocale("uk-UA", "play:Грати\n");
    EXPECT_TRUE(game::LocalizationLoader::LoadCheckCulture("uk-UA"));
    WriteLocale("ru-RU", "play:Играть\n");
    // Growing the file pads it with zero bytes and leaves the valid line at its start. One byte
    // over the limit is enough to be refused.
    std::filesystem::resize_file(root / "Localization" / "ru-RU" / "locale",
                                 game::LocalizationLoader::MaxLocaleBytes + 1);
    EXPECT_FALSE(game::LocalizationLoader::LoadCheckCulture("ru-RU"));
}
