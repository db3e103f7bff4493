/*
 * Keeps a line of UTF-8 text with a byte caret and mirrors both onto a label and a caret image. An
 * edit changes _text and _caret first, then UpdateDisplay refreshes the label and the caret, and
 * subscribers hear of it last, so they see the finished state. InsertText and ProcessKey do
 * nothing while the field is not interactable; the text setters do not ask.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/Utf8.h"

namespace engine {

InputField::InputField(GameObject& owner) : Selectable(owner) {
    WantUpdates(kUpdate);
}

// Codes below 0x20, 0x7F and U+FFFD (Unicode's replacement character) are refused before
// characterFilter is asked, so the filter cannot let them in.
bool InputField::Keep(char32_t cp) const {
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;
    return !characterFilter || characterFilter(cp);
}

void InputField::Assign(std::string_view utf8, bool notify) {
    std::string next;
    next.reserve(utf8.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, i);
        if (!Keep(cp)) continue;
        // Checked after the filter, so dropped characters use up no room: with a limit of 3, a,
        // newline, b, c, d becomes "abc".
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        utf8::Append(next, cp);
        ++count;
    }
    bool changed = next != _text;
    _text = std::move(next);
    _caret = _text.size();
    UpdateDisplay();
    if (changed && notify) onValueChanged.OnNext(_text);
}

void InputField::SetText(std::string_view utf8) {
    Assign(utf8, true);
}
void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Assign(utf8, false);
}

// Takes any byte index: past the end becomes the end, and inside a code point moves back to its
// first byte. In "é" (C3 A9) index 1 is on A9, a continuation byte, so the caret goes to 0.
void InputField::SetCaretPosition(std::size_t index) {
    index = std::min(index, _text.size());
    // Back onto the start of the code point `index` falls in.
    while (index > 0 && index < _text.size() && (static_cast<unsigned char>(_text[index]) & 0xC0) == 0x80)
        --index;
    _caret = index;
    PlaceCaret();
}

void InputField::InsertText(std::string_view utf8) {
    if (!IsInteractable()) return;
    std::size_t count = utf8::CountCodepoints(_text);
    bool changed = false;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, i);
        if (!Keep(cp)) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        std::string one; // a code point fits the string's own buffer: no allocation
        utf8::Append(one, cp);
        _text.insert(_caret, one);
        _caret += one.size();
        ++count;
        changed = true;
    }
    if (changed) Edited();
}

void InputField::ProcessKey(UIKey key) {
    if (!IsInteractable()) return;
    switch (key) {
    case UIKey::Backspace:
        if (_caret > 0) {
            std::size_t start = utf8::PreviousBoundary(_text, _caret);
            _text.erase(start, _caret - start);
            _caret = start;
            Edited();
        }
        break;
    case UIKey::Delete:
        if (_caret < _text.size()) {
            _text.erase(_caret, utf8::NextBoundary(_text, _caret) - _caret);
            Edited();
        }
        break;
    case UIKey::Left:
        SetCaretPosition(utf8::PreviousBoundary(_text, _caret));
        break;
    case UIKey::Right:
        SetCaretPosition(utf8::NextBoundary(_text, _caret));
        break;
    case UIKey::Home:
        SetCaretPosition(0);
        break;
    case UIKey::End:
        SetCaretPosition(_text.size());
        break;
    case UIKey::Return:
    case UIKey::Escape:
        break; // the router ends the edit
    }
    _blinkStart = Time::unscaledTime;
}

void InputField::Edited() {
    // Set before UpdateDisplay, which can run Update through PlaceCaret, and Update reads it.
    _blinkStart = Time::unscaledTime;
    UpdateDisplay();
    onValueChanged.OnNext(_text);
}

void InputField::Activate() {
    if (_focused) return;
    _focused = true;
    _caret = _text.size();
    _blinkStart = Time::unscaledTime;
    Text* label = textComponent.Get();
    // Made once, at the first focus with a label, and kept for later edits. It must exist before
    // UpdateDisplay, since PlaceCaret returns without it.
    if (label && !_caretImage) {
        // The caret lives under the label, so it moves and fades with it.
        RectTransform& rt = RectTransform::Create(gameObject().scene(), "Caret", label->rectTransform());
        _caretImage = rt.gameObject().AddComponent<UIImage>();
        _caretImage->raycastTarget = false;
    }
    UpdateDisplay();
}

void InputField::Deactivate() {
    if (!_focused) return;
    // Cleared before onEndEdit fires, so a subscriber that calls Deactivate again returns at the
    // check above and the edit ends once.
    _focused = false;
    UpdateDisplay();
    onEndEdit.OnNext(_text);
}

void InputField::OnDisable() {
    Deactivate();
    Selectable::OnDisable();
}

void InputField::UpdateDisplay() {
    if (Text* label = textComponent.Get()) {
        // Editing shows the whole text; the caret must stand on real characters.
        label->SetOverflow(_focused ? TextOverflow::Overflow : TextOverflow::Ellipsis);
        label->SetText(_text);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
    PlaceCaret();
}

void InputField::PlaceCaret() {
    UIImage* caret = _caretImage.Get();
    Text* label = textComponent.Get();
    if (!caret || !label) return;
    RectTransform* rt = caret->rectTransform();
    RectTransform* labelRect = label->rectTransform();
    if (!rt || !labelRect) return;
    Vector2 at = label->CaretLocal(_caret);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({caretWidth, label->fontSize() * 1.1f});
    // The caret is anchored at the label's centre, so the centre is taken off the local point: in
    // a label 200 wide with its pivot on the left edge, a caret at x 30 goes to 30 - 100 = -70.
    rt->SetAnchoredPosition(at - labelRect->rect().center());
    // When unfocused the flag becomes true, so that Update sees a difference and writes the zero
    // alpha.
    _caretShown = !_focused; // the next Update turns it on
    Update();
}

void InputField::Update() {
    UIImage* caret = _caretImage.Get();
    if (!caret) return;
    // Lit for the first half of each period: with 1.06 s, 0.7 s after the restart is dark (past
    // 0.53) and 1.3 s is lit (remainder 0.24).
    bool on = _focused && std::fmod(Time::unscaledTime - _blinkStart, static_cast<double>(caretBlinkPeriod)) <
                              caretBlinkPeriod * 0.5;
    if (on == _caretShown) return;
    _caretShown = on;
    Color c = caretColor;
    if (!on) c.a = 0;
    caret->SetColor(c);
}

} // namespace engine
