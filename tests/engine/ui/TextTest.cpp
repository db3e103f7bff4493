// Text layout without a GPU: the font covers Cyrillic, long lines end in an ellipsis at whole code
// points, and alignment places lines in the rectangle.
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

} // namespace
} // namespace uitest
