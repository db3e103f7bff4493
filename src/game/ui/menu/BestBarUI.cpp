/*
 * Shows a percentage as a fill and a text, and hides itself while the skin screen is open. Init
 * stores the value without touching visibility, and Show decides by that value, so Init must come
 * before Show.
 */
#include "game/ui/menu/BestBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/framework/StringCache.h"
#include "game/records/Hub.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

void BestBarUI::Awake() {
    Bind(Hub::SkinScreenOpened.Subscribe([this](const engine::Unit&) { Hide(); }));
    Bind(Hub::SkinScreenClosed.Subscribe([this](const engine::Unit&) { Show(false); }));
}

void BestBarUI::Init(float best) {
    _best = best;
    // The value runs from 0 to 100 and the fill from 0 to 1: 42.5 fills 0.425.
    if (fill) fill->SetFillAmount(best / 100);
    if (valueText) {
        std::string text = LocalizedText::Lookup(_bestKey);
        text += ' ';
        text += StringCache::GetPercentageString(best);
        valueText->SetText(text);
    }
}

void BestBarUI::Show(bool scaleUp) {
    engine::GameObject* target = _targetGO.Get();
    if (_best <= 0) {
        if (target) target->SetActive(false);
        return;
    }
    if (target) target->SetActive(true);
    engine::RectTransform* rect = RectTr.Get();
    if (!rect) return;
    // A tween still running would override the scale set below.
    engine::Tween::Kill(rect->transform());
    // Growth starts from the current scale, which is 0 after Hide; without that the bar has
    // nothing to grow from.
    if (scaleUp)
        engine::Tween::Scale(rect->transform(), 1.0f, 0.2f).SetEase(engine::Ease::Linear);
    else
        rect->transform().SetLocalScale({1, 1, 1});
}

void BestBarUI::Hide() {
    if (engine::RectTransform* rect = RectTr.Get()) {
        engine::Tween::Kill(rect->transform());
        rect->transform().SetLocalScale(engine::Vector3(0));
    }
    if (_targetGO) _targetGO->SetActive(false);
}

// An active target is not enough: at the start of the growth the scale is still 0, and the bar
// counts as hidden.
bool BestBarUI::IsShown() const {
    return _targetGO && _targetGO->activeSelf() && RectTr && RectTr->transform().localScale().x > 0;
}

void BestBarUI::SetColor(engine::Color color) {
    for (auto& image : images)
        if (image) image->SetColor(color);
    for (auto& text : outlineTexts)
        if (text) text->SetUnderlayColor(color);
}

} // namespace game
