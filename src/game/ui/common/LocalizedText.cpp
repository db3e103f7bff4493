#include "game/ui/common/LocalizedText.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/Locale.h"
#include "game/presentation/LocaleExt.h"

namespace game {
namespace {
std::set<std::pair<std::string, std::string>>& Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}
} // namespace

void LocalizedText::SetKey(std::string_view key) {
    _key = key;
    // The size the label was laid out with, taken once: a key set again must not start from a size
    // a longer text shrank it to.
    if (auto* label = GetComponent<engine::Text>(); label && _maxFontSize <= 0)
        _maxFontSize = label->fontSize();
    LocaleExt::Bind(*this, key);
}

void LocalizedText::SetText(std::string_view text) {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    if (text.empty() && !_key.empty()) {
        WarnMissing(_key);
        text = _key;
    }
    label->SetText(text);
    FitWidth(*label);
}

void LocalizedText::Start() {
    // Laid out by now: a label made to wrap after its key was bound gets its size back.
    if (auto* label = GetComponent<engine::Text>()) FitWidth(*label);
}

void LocalizedText::FitWidth(engine::Text& label) {
    const auto* rect = label.rectTransform();
    if (_maxFontSize <= 0 || !rect || !label.font()) return;
    // A wrapping label takes more lines instead.
    if (label.wrap()) {
        label.SetFontSize(_maxFontSize);
        return;
    }
    const float wanted = label.font()->MeasureWidth(label.text()) * _maxFontSize;
    // A pinned label knows its width before it is first laid out (screens are built hidden).
    const float room = rect->anchorMin() == rect->anchorMax() ? rect->sizeDelta().x : rect->rect().width;
    // Never below half size: past that the ellipsis reads better than tiny glyphs.
    const float size = wanted > room && wanted > 0
                           ? std::max(_maxFontSize * 0.5f, _maxFontSize * room / wanted)
                           : _maxFontSize;
    label.SetFontSize(size);
}

std::string LocalizedText::Lookup(std::string_view key) {
    std::string text = Locale::GetValue(key);
    if (!text.empty() || key.empty()) return text;
    WarnMissing(key);
    return std::string(key);
}

void LocalizedText::WarnMissing(std::string_view key) {
    const std::string& culture = CultureManager::CurrentCulture();
    if (!Reported().emplace(std::string(key), culture).second) return;
    engine::Log::Warningf("LocalizedText:: No text for key \"{}\" in culture {}", key, culture);
}

void LocalizedText::ResetWarnings() {
    Reported().clear();
}

} // namespace game
