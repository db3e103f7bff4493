#pragma once
// A one-line text field. A press on it focuses it (through the UIRouter, which then sends it the
// typed text and editing keys); a press elsewhere, Return or Escape ends the edit. Text is UTF-8 and
// edited by whole code points: Backspace removes the code point before the caret, however many bytes
// it takes. Every typed character passes characterFilter (and control characters never enter); at
// characterLimit code points further typing is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIImage;
class Text;

enum class UIKey : std::uint8_t { Backspace, Delete, Left, Right, Home, End, Return, Escape };

class InputField : public Selectable {
public:
    explicit InputField(GameObject& owner);

    // The label that shows the text, and what shows while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return _text; }
    // Filtered and cut to the limit like typing; the caret goes to the end.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);

    int characterLimit = 0; // code points; 0: none
    // False drops a typed character.
    std::function<bool(char32_t)> characterFilter;

    Subject<std::string> onValueChanged;
    // When an edit ends, with the text as it stands.
    Subject<std::string> onEndEdit;

    bool isFocused() const { return _focused; }
    // Byte index into text(), always on a code point boundary.
    std::size_t caretPosition() const { return _caret; }
    void SetCaretPosition(std::size_t index);

    // Editing as a keyboard does it; the router calls these for the focused field.
    void InsertText(std::string_view utf8);
    void ProcessKey(UIKey key);
    // Focus changes; UIRouter::SetFocus calls them (use that, so typing reaches the field).
    void Activate();
    void Deactivate();

    Color caretColor{0.1f, 0.1f, 0.12f, 1};
    float caretWidth = 5;           // canvas units
    float caretBlinkPeriod = 1.06f; // seconds; on for half of it

    void Start() override { UpdateDisplay(); }
    void Update() override;
    void OnDisable() override;

private:
    bool Keep(char32_t cp) const;
    void Assign(std::string_view utf8, bool notify);
    void Edited();
    void UpdateDisplay();
    void PlaceCaret();
    std::string _text;
    std::size_t _caret = 0;
    bool _focused = false;
    bool _caretShown = false;
    double _blinkStart = 0;
    Ref<UIImage> _caretImage;
};

} // namespace engine
