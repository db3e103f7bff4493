/*
 * Draws one harvester's name, progress and level, and keeps the plate at the harvester's point on
 * the canvas. SetData binds or unbinds the harvester and resets what is shown; UpdateOSD then
 * pulls fresh values from it. Limits go in before progress, because SetLimits decides whether the
 * bar is pinned to full.
 */
#include "game/ui/osd/PlayerOSDUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/ui/osd/HarvestedText.h"

namespace game {

void PlayerOSDUI::SetLimits(float min, float max) {
    _maxLevelReached = min >= max;
    // Keeps the slider's range from being empty: goals of 100 and 100 become 99.999 to 100, and
    // SetProgress then holds the bar at 100.
    if (_maxLevelReached) min = max - 0.001f;
    _min = min;
    _max = max;
    if (engine::Slider* slider = m_Slider.Get()) slider->SetLimits(min, max);
}

void PlayerOSDUI::SetProgress(float value) {
    if (engine::Slider* slider = m_Slider.Get())
        slider->SetValueWithoutNotify(_maxLevelReached ? _max : value);
    // The text gets the real value even while the bar is pinned to full.
    if (!_showPercentage) return;
    if (engine::Text* text = m_Percentage.Get()) text->SetText(HarvestedText::Of(value));
}

void PlayerOSDUI::SetColor(engine::Color c) {
    for (auto& graphic : m_Colorables)
        if (graphic) graphic->SetColor(c);
    if (engine::Text* name = m_Name.Get()) name->SetOutlineColor(c);
    if (engine::Text* text = m_Percentage.Get(); text && _showPercentage) text->SetOutlineColor(c);
}

void PlayerOSDUI::SetName(std::string_view name) {
    if (engine::Text* text = m_Name.Get()) text->SetText(name);
}

bool PlayerOSDUI::ShowsProgress() const {
    const HarvesterMachine* h = _harvester.Get();
    return h && h->IsPlayer();
}

void PlayerOSDUI::SetData(HarvesterMachine* harvester) {
    _harvester = harvester;
    // Forgets the last level written, so a reused plate writes its badge again for the next
    // harvester.
    _shownLevel = -1;
    SetName({});
    SetLimits(0, 1);
    SetProgress(0);
    const bool progress = ShowsProgress();
    if (engine::Text* text = m_Percentage.Get()) text->gameObject().SetActive(_showPercentage && progress);
    if (engine::GameObject* bar = m_Progress.Get()) bar->SetActive(progress);
    if (!harvester) return;
    SetName(harvester->PlayerName);
    SetColor(harvester->Color);
}

void PlayerOSDUI::SetActive(bool active) {
    gameObject().SetActive(active);
}

void PlayerOSDUI::SetOnScreen(bool on) {
    if (on == _onScreen) return;
    _onScreen = on;
    if (engine::GameObject* content = m_Content.Get()) content->SetActive(on);
}

void PlayerOSDUI::UpdateOSD(const engine::Camera::ViewportProjection* camera, engine::Vector2 canvasSize) {
    HarvesterMachine* h = _harvester.Get();
    if (!h) return;
    SetLimits(h->PrevGoal, h->NextGoal);
    SetProgress(static_cast<float>(h->HarvestedAmount()));
    // The level text is rewritten only when the level changes, not every frame.
    if (engine::Text* level = m_Level.Get(); level && h->HarvesterLevel() != _shownLevel) {
        _shownLevel = h->HarvesterLevel();
        level->SetText(StringCache::CachedString(_shownLevel));
    }
    // Without a camera the numbers above are still current, while place and visibility stay as
    // they were.
    if (!camera) return;
    const engine::Vector3 viewport = (*camera)(h->Position());
    const float m = m_ScreenMargin;
    // A z of 0 or less is not in front of the camera, so the plate hides. With a margin of 0.15, x
    // and y may run from -0.15 to 1.15.
    SetOnScreen(!h->IsDead() && viewport.z > 0 && viewport.x > -m && viewport.x < 1 + m && viewport.y > -m &&
                viewport.y < 1 + m);
    if (!_onScreen) return;
    // Measured from the canvas centre: viewport x 0.75 on a canvas 1000 wide gives 250 to the
    // right, plus the offset.
    if (engine::RectTransform* root = m_Root.Get())
        root->SetAnchoredPosition(m_Offset + canvasSize * (engine::Vector2(viewport) - Center));
}

} // namespace game
