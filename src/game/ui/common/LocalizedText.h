#pragma once
// Binds a UI label to a localisation key. A key the culture's texts lack shows the key itself, so a
// missing line is seen on screen and named once in the log with its culture, instead of a blank.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/ILocalizedText.h"

namespace engine {
class Text;
}

namespace game {

class LocalizedText : public engine::Component, public ILocalizedText {
public:
    explicit LocalizedText(engine::GameObject& owner) : engine::Component(owner) {}

    // Binds the label beside it to `key` (again on every culture change). The label's font size
    // then is the largest it takes: a longer text (another culture's) shrinks to fit its width.
    void SetKey(std::string_view key);
    const std::string& Key() const { return _key; }

    // The key's text, or the key itself (with one warning per key and culture) when it has none.
    static std::string Lookup(std::string_view key);
    // Forgets which missing keys were reported (tests).
    static void ResetWarnings();

    void SetText(std::string_view text) override;
    void Start() override;
    engine::Object& TextObject() override { return *this; }

private:
    static void WarnMissing(std::string_view key);
    void FitWidth(engine::Text& label);
    std::string _key;
    float _maxFontSize = 0;
};

} // namespace game
