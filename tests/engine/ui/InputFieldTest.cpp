// Typing into a field through the router: focus by a press, UTF-8 editing by whole code points, the
// character filter and limit, and the end of an edit.
#include <SDL.h>

#include <cstring>

#include "UIFixture.h"

namespace uitest {
namespace {

// Holds one field with a label inside it, and records what the field and the router report so that
// tests can compare it.
class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        field = &AddWidget<InputField>("Name", {600, 120}, {0, 300});
        RectTransform& labelRect = Add("Text", {0, 0}, {0, 0}, field->GetComponent<RectTransform>());
        labelRect.Stretch(10);
        label = &labelRect.gameObject().AddComponent<Text>();
        field->textComponent = *label;
        field->onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Subscribe([this](const std::string& t) { ended.push_back(t); });
        // Keeps the router's latest request, so it tells whether text input is wanted now, not how
        // often it was asked for.
        router->onTextInputWanted = [this](bool on) { keyboard = on; };
    }
    // Taps the centre of the field. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void Focus() {
        router->Tap(Screen({0, 300}));
        ASSERT_TRUE(field->isFocused());
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes, ended;
    bool keyboard = false;
};

TEST_F(InputFieldTest, BackspaceRemovesWholeCodePoints) {
    Focus();
    EXPECT_TRUE(keyboard);
    router->FeedText("Жора");
    router->FeedText("ё");
    EXPECT_EQ(field->text(), "Жораё");
    EXPECT_EQ(label->text(), "Жораё");
    router->FeedKey(UIKey::Backspace);
    EXPECT_EQ(field->text(), "Жора");
    EXPECT_EQ(field->caretPosition(), field->text().size());

    // In the middle: left over 'а' and 'р' (two bytes each), then delete the 'о' before the caret.
    router->FeedKey(UIKey::Left);
    router->FeedKey(UIKey::Left);
    // The caret counts bytes, not characters: two steps left from 8 land on 4.
    EXPECT_EQ(field->caretPosition(), std::strlen("Жо"));
    router->FeedKey(UIKey::Backspace);
    EXPECT_EQ(field->text(), "Жра");
    router->FeedText("Z");
    EXPECT_EQ(field->text(), "ЖZра");
    router->FeedKey(UIKey::Delete);
    EXPECT_EQ(field->text(), "ЖZа");
    router->FeedKey(UIKey::Home);
    router->FeedKey(UIKey::Backspace); // nothing before the caret
    EXPECT_EQ(field->text(), "ЖZа");
    EXPECT_EQ(changes.back(), "ЖZа");
    // The six are two typed texts, three deletions and the Z. Backspace at the start of the text
    // reports nothing.
    EXPECT_EQ(changes.size(), 6u) << "one change an edit; caret moves change nothing";
}

TEST_F(InputFieldTest, TheFilterAndTheLimitApplyToEveryCharacter) {
    // Letters only, at most five; control characters and broken bytes never get in.
    field->characterFilter = [](char32_t cp) { return cp < '0' || cp > '9'; };
    field->characterLimit = 5;
    Focus();
    // The digits fall to the filter, the newline and the lone byte 0x80 to the field itself,
    // leaving three characters.
    router->FeedText("a1b\n2\x80Щ");
    EXPECT_EQ(field->text(), "abЩ");
    router->FeedText("xyz");
    // The limit counts code points: this is five characters but six bytes. The z that no longer
    // fits is dropped, and the rest of the input is kept.
    EXPECT_EQ(field->text(), "abЩxy");
    // The filter comes before the limit: cutting to five first would leave only digits, and then
    // nothing.
    field->SetText("123456789Ю");
    EXPECT_EQ(field->text(), "Ю");
}

TEST_F(InputFieldTest, AnEditEndsOnReturnOrAPressElsewhere) {
    Focus();
    router->FeedText("Ivan");
    router->FeedKey(UIKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(keyboard);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ivan"}));
    router->FeedText("ignored");
    EXPECT_EQ(field->text(), "Ivan");

    Focus();
    router->Tap(Screen({0, -600})); // empty canvas
    EXPECT_FALSE(field->isFocused());
    // The second edit changed no text, yet its end is still reported.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, SdlTextAndKeyEventsReachTheFocusedField) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "Ня");
    EXPECT_FALSE(router->FeedSdlEvent(e)) << "no field has focus";
    Focus();
    // The same event is now consumed. The final text also proves that the unfocused attempt added
    // nothing, since one Backspace leaves a single letter.
    EXPECT_TRUE(router->FeedSdlEvent(e));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(router->FeedSdlEvent(key));
    EXPECT_EQ(field->text(), "Н");
    key.type = SDL_KEYUP;
    EXPECT_FALSE(router->FeedSdlEvent(key)) << "releases stay with the input module";
}

TEST_F(InputFieldTest, TheCaretStandsAfterTheTextWhileFocused) {
    Focus();
    router->FeedText("Мир");
    // No frame is drawn here, so the layout is brought up to date by hand before positions are
    // compared.
    canvas->UpdateLayout();
    Vector2 caretAt = label->CaretLocal(field->caretPosition());
    // The caret is expected as the label's only child; this check must pass before GetChild(0).
    ASSERT_EQ(label->transform().childCount(), 1);
    Transform& caret = *label->transform().GetChild(0);
    EXPECT_NEAR(caret.localPosition().x, caretAt.x, 1e-3f);
    EXPECT_NEAR(caret.localPosition().y, caretAt.y, 1e-3f);
    // Rules out a caret that agrees with the label but is stuck at the start.
    EXPECT_GT(caretAt.x, label->CaretLocal(0).x);
}

} // namespace
} // namespace uitest
