/*
 * Finds a text element and binds it to `Key` once, at start. An element given through SetText
 * before Start takes precedence over the component search.
 */
#include "game/presentation/TextLocalizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/presentation/ILocalizedText.h"
#include "game/presentation/LocaleExt.h"

namespace game {

void TextLocalizer::SetText(ILocalizedText& text) {
    _text = &text;
    // The Ref is what Start tests before it uses the raw `_text` pointer, so both must be set
    // together.
    _textObject = &text.TextObject();
}

void TextLocalizer::Start() {
    if (!_textObject) {
        _text = GetComponent<ILocalizedText>();
        if (_text) _textObject = &_text->TextObject();
    }
    if (!_textObject) {
        engine::Log::Warningf("TextLocalizer:: ({}) No text element for key \"{}\"", gameObject().Name(),
                              Key);
        return;
    }
    LocaleExt::Bind(*_text, Key);
}

} // namespace game
