/*
 * Shows one ranked player and slides the plate between places. MoveTo records the wanted place and
 * starts a slide if none is running; Update advances it and, on arrival, starts another if the
 * wanted place has changed meanwhile. SetName only prepares the text, which UpdateScore puts on
 * screen along with the percentage.
 */
#include "game/ui/ranks/RankPlateUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/osd/HarvestedText.h"

namespace game {

float RankPlateUI::Size() const {
    const engine::RectTransform* root = _root.Get();
    return root ? root->rect().height : 0.0f;
}

void RankPlateUI::SetName(std::string_view name) {
    // Compares with the full name as given, since _name may be shortened and would then differ on
    // every call.
    if (name == _nameGiven) return;
    _nameGiven.assign(name);
    // Names are counted in characters, not bytes: a Cyrillic name is cut where a reader sees it cut.
    std::size_t chars = 0, cut = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        // In UTF-8, bytes of the form 10xxxxxx continue a character, so only the first byte of
        // each one is counted.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Remembers the byte where the tenth character starts: "Abcdefghij" is cut to
        // "Abcdefghi...", while a name of exactly nine stays whole.
        if (chars == MaxNameLength) cut = i;
        ++chars;
    }
    if (chars > MaxNameLength) {
        _name.assign(name.substr(0, cut));
        _name.append(EllipsisOverflow);
    } else {
        _name.assign(name);
    }
}

void RankPlateUI::UpdateScore(double value) {
    if (engine::Text* text = _percentageText.Get()) text->SetText(HarvestedText::Of(value));
    if (engine::Text* text = _playerText.Get()) text->SetText(_name);
}

void RankPlateUI::SetColor(engine::Color c) {
    for (auto& text : _textsToColor)
        if (text) text->SetOutlineColor(c);
}

engine::Vector2 RankPlateUI::Position() const {
    const engine::RectTransform* root = _root.Get();
    return root ? root->anchoredPosition() : engine::Vector2(0);
}

void RankPlateUI::SetPosition(engine::Vector2 position) {
    // The background is a separate rect, so it has to be moved here too, at its fixed offset.
    if (engine::RectTransform* root = _root.Get()) root->SetAnchoredPosition(position);
    if (engine::RectTransform* background = _background.Get())
        background->SetAnchoredPosition(position + _backgroundOffset);
}

void RankPlateUI::MoveTo(engine::Vector2 position, float duration) {
    _desiredPosition = position;
    _duration = duration;
    const engine::Vector2 d = Position() - position;
    // A running slide keeps its start and end, and Update reads the new target when it arrives.
    // The new duration, however, applies to the running slide at once.
    if (glm::dot(d, d) < 1e-10f || _isMoving) return;
    StartMove(Position(), position);
}

void RankPlateUI::StartMove(engine::Vector2 from, engine::Vector2 to) {
    _startPosition = from;
    _endPosition = to;
    _startTime = engine::Time::time;
    _isMoving = true;
}

void RankPlateUI::StopMoving() {
    _isMoving = false;
}

void RankPlateUI::Update() {
    if (!_isMoving) return;
    // A duration of 0 jumps straight to the end and avoids the division. The clamp makes a late
    // frame land exactly on the target.
    const float t =
        _duration > 0
            ? std::clamp(static_cast<float>((engine::Time::time - _startTime) / _duration), 0.0f, 1.0f)
            : 1.0f;
    SetPosition(glm::mix(_startPosition, _endPosition, t));
    if (t < 1) return;
    // If the target moved during the slide, a new leg starts from here with a fresh start time.
    const engine::Vector2 d = Position() - _desiredPosition;
    if (glm::dot(d, d) < 1e-10f)
        StopMoving();
    else
        StartMove(Position(), _desiredPosition);
}

void RankPlateUI::SetActive(bool active) {
    // A hidden plate stops where it is, so its next MoveTo starts from that place.
    if (!active) StopMoving();
    if (engine::RectTransform* root = _root.Get()) root->gameObject().SetActive(active);
    if (engine::RectTransform* background = _background.Get()) background->gameObject().SetActive(active);
}

void RankPlateUI::OnDisable() {
    StopMoving();
}

} // namespace game
