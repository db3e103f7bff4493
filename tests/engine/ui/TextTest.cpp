// Text layout without a GPU: the font covers Cyrillic, long lines end in an ellipsis at whole code
// points, alignment places lines in the rectangle, and wrapped sentences (English and Cyrillic) break
// at spaces within the width and end in an ellipsis when they outgrow the height; measuring bakes no
// glyph and agrees with what is drawn.
#include "UIFixture.h"

namespace uitest {
namespace {

class TextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        if (!Font::Default(true)) GTEST_SKIP() << "DejaVu Sans Bold is missing (fonts-dejavu-core)";
        text = &Add("Label", {1000, 100}).gameObject().AddComponent<Text>();
        text->SetFontSize(60);
    }
    // The rectangle's width for which `fits` just fits.
    float WidthOf(std::string_view fits) { return Font::Default(true)->MeasureWidth(fits) * 60 + 0.5f; }
    Text* text = nullptr;
};

TEST_F(TextTest, TheAtlasCoversCyrillic) {
    Font& font = *Font::Default(true);
    const Font::Glyph& replacement = font.GetGlyph(0xFFFD);
    for (char32_t cp = U'А'; cp <= U'я'; ++cp) {
        const Font::Glyph& g = font.GetGlyph(cp);
        ASSERT_TRUE(g.visible) << "U+" << std::hex << static_cast<int>(cp);
        EXPECT_FALSE(g.u0 == replacement.u0 && g.v0 == replacement.v0)
            << "U+" << std::hex << static_cast<int>(cp);
    }
    EXPECT_TRUE(font.GetGlyph(U'Ё').visible);
    EXPECT_TRUE(font.GetGlyph(U'ё').visible);
}

// A text is measured from the font's metrics: nothing is baked until it is drawn, and the width is
// the drawn glyphs' own, a character the font lacks (一) counting as the replacement glyph it draws.
TEST_F(TextTest, MeasuringBakesNothingAndAgreesWithTheDrawnAdvances) {
    std::string error;
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
    ASSERT_TRUE(font) << error;
    const std::string line = "Harvest Ёлка 一 AV";
    const float width = font->MeasureWidth(line);
    EXPECT_EQ(font->BakedGlyphs(), 0u);
    float drawn = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = NextCodepoint(line, i);
        drawn += (prev ? font->Kerning(prev, cp) : 0) + font->GetGlyph(cp).advance;
        prev = cp;
    }
    EXPECT_EQ(width, drawn);
    EXPECT_EQ(font->GetGlyph(U'一').advance, font->GetGlyph(0xFFFD).advance);
    EXPECT_EQ(font->MeasureWidth(line), width); // and the same once baked
}

TEST_F(TextTest, LongLinesEndInAnEllipsis) {
    struct Case {
        const char* text;
        const char* fits; // what the width is made for
        const char* shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHI...", "ABCDEFGHI..."},
        {"ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHI"},
        {"Александровна", "Алекс...", "Алекс..."},
        {"Top\nABCDEFGHIJKLMNOP", "ABCDEFGHI...", "Top\nABCDEFGHI..."},
        {"WWWW", "...", "..."},
    };
    for (const Case& c : cases) {
        text->GetComponent<RectTransform>()->SetSizeDelta({WidthOf(c.fits), 100});
        text->SetText(c.text);
        EXPECT_EQ(text->displayedText(), c.shown) << c.text;
        EXPECT_LE(text->preferredWidth(), WidthOf(c.fits)) << c.text;
    }
    text->SetOverflow(TextOverflow::Overflow);
    EXPECT_EQ(text->displayedText(), "WWWW");
}

TEST_F(TextTest, AlignmentPlacesTheLineInItsRectangle) {
    text->SetText("Hi");
    Rect r = text->GetComponent<RectTransform>()->rect();
    float width = text->preferredWidth();
    text->SetAlignment(TextAlignment::Left);
    EXPECT_NEAR(text->CaretLocal(0).x, r.xMin(), 1e-3f);
    text->SetAlignment(TextAlignment::Right);
    EXPECT_NEAR(text->CaretLocal(2).x, r.xMax(), 1e-3f);
    text->SetAlignment(TextAlignment::Center);
    EXPECT_NEAR(text->CaretLocal(0).x, -width * 0.5f, 1e-3f);
    // Capitals centred vertically: the caret's middle is the rectangle's.
    EXPECT_NEAR(text->CaretLocal(0).y, r.center().y, 1e-3f);
    text->SetVerticalAlignment(VerticalAlignment::Top);
    EXPECT_GT(text->CaretLocal(0).y, r.center().y);
}

// The displayed lines of a wrapped text.
std::vector<std::string> Lines(Text& text) {
    std::vector<std::string> out;
    std::string_view shown = text.displayedText();
    for (std::size_t start = 0;;) {
        std::size_t end = shown.find('\n', start);
        out.emplace_back(shown.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}
bool WholeCodePoints(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (NextCodepoint(s, i) == 0xFFFD) return false;
    return true;
}
void SetSize(Text& text, float width, float height) {
    text.GetComponent<RectTransform>()->SetSizeDelta({width, height});
}

TEST_F(TextTest, WrappedSentencesBreakAtSpacesWithinTheWidth) {
    text->SetWrap(true);
    struct Case {
        const char* text;
        const char* firstLine; // the width is made for it
        const char* joiner;    // what the breaks took out
    } cases[] = {
        {"The quick brown fox jumps over the lazy dog", "The quick brown", " "},
        {"Собери все растения на поле, чтобы открыть следующее", "Собери все растения", " "},
        {"Spaces   between  words hang at the edge", "Spaces   between", " "},
        {"Сельскохозяйственный", "Сельско", ""}, // wider than the line: between code points
    };
    for (const Case& c : cases) {
        const float width = WidthOf(c.firstLine);
        SetSize(*text, width, 1000);
        text->SetText(c.text);
        std::vector<std::string> lines = Lines(*text);
        ASSERT_GT(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0], c.firstLine) << c.text;
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(Font::Default(true)->MeasureWidth(line) * 60, width + 1e-3f) << line;
            EXPECT_TRUE(WholeCodePoints(line)) << line;
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "[" << line << "]";
            joined += (joined.empty() ? "" : c.joiner) + line;
        }
        if (std::string_view(c.joiner) == " ") {
            // Runs of spaces at a break go with the break; inside a line they stay.
            std::string squeezed = c.text;
            for (std::size_t at; (at = squeezed.find("  ")) != std::string::npos;) squeezed.erase(at, 1);
            std::string joinedSqueezed = joined;
            for (std::size_t at; (at = joinedSqueezed.find("  ")) != std::string::npos;)
                joinedSqueezed.erase(at, 1);
            EXPECT_EQ(joinedSqueezed, squeezed);
        } else {
            EXPECT_EQ(joined, c.text);
        }
        EXPECT_NEAR(text->preferredHeight(),
                    static_cast<float>(lines.size()) * Font::Default(true)->lineHeight() * 60, 1e-2f);
    }
    // Line breaks of the text stay; each paragraph wraps on its own.
    SetSize(*text, WidthOf("The quick brown"), 1000);
    text->SetText("Title\nThe quick brown fox");
    EXPECT_EQ(text->displayedText(), "Title\nThe quick brown\nfox");
}

TEST_F(TextTest, WrappedTextTallerThanItsRectangleEndsInAnEllipsis) {
    text->SetWrap(true);
    const float lineHeight = Font::Default(true)->lineHeight() * 60;
    SetSize(*text, WidthOf("Собери все растения"), lineHeight * 2 + 1);
    text->SetText("Собери все растения на поле, чтобы открыть следующее");
    std::vector<std::string> lines = Lines(*text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Собери все растения");
    EXPECT_TRUE(lines[1].ends_with("...")) << lines[1];
    EXPECT_TRUE(WholeCodePoints(lines[1]));
    EXPECT_LE(Font::Default(true)->MeasureWidth(lines[1]) * 60, WidthOf("Собери все растения"));
    EXPECT_NEAR(text->preferredHeight(), lineHeight * 2, 1e-2f);

    // A rectangle lower than one line still shows one; Overflow keeps every line.
    SetSize(*text, WidthOf("Собери все растения"), 10);
    EXPECT_EQ(Lines(*text).size(), 1u);
    text->SetOverflow(TextOverflow::Overflow);
    EXPECT_GT(Lines(*text).size(), 2u);
    EXPECT_EQ(Lines(*text).back().find("..."), std::string::npos);
}

} // namespace
} // namespace uitest
