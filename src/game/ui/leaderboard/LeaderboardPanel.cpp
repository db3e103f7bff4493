/*
 * Keeps the last two leaderboard results, builds a row list from them when the game over screen is
 * shown, and animates the climb between the two places. Setup registers a late update, which
 * scrolls to the player and places the floating row, and for a climb also an update, which waits
 * out the delay and calls StartTransition. That scrolls the list and closes the gap at the old
 * place; the scroll's end calls OnTransitionDone, which renumbers the rows and lands the floating
 * row. Clear drops the rows and both registrations.
 */
#include "game/ui/leaderboard/LeaderboardPanel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"
#include "game/opponents/PlayerNames.h"
#include "game/progress/GameData.h"
#include "game/records/Hub.h"
#include "game/skins/SkinSystem.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/gameover/GameOverBaseUI.h"
#include "game/ui/leaderboard/LeaderboardAnimation.h"
#include "game/ui/leaderboard/LeaderboardItem.h"

namespace game {

// Scales the scroll time with the number of places climbed. With the defaults, 50 places or fewer
// take 2 s, 1000 or more take 5 s, and 525 give t = 0.5 and 3.5 s. Equal bounds would divide by
// zero, so t stays 0 and the minimum is used.
float LeaderboardPanel::TotalAnimationDuration() const {
    float t = 0;
    if (_positionTransitionMax != _positionTransitionMin)
        t = std::clamp(static_cast<float>(_positionDiff - _positionTransitionMin) /
                           static_cast<float>(_positionTransitionMax - _positionTransitionMin),
                       0.0f, 1.0f);
    return _transitionMin + t * (_transitionMax - _transitionMin);
}

void LeaderboardPanel::Awake() {
    _previousData = _currentData = GameData::LeaderboardData();
    // The data is copied, so the panel does not depend on the sender's object after the event.
    Bind(Hub::WorldLeaderboardDataChanged.Subscribe([this](LeaderboardData* const& data) {
        if (!data) return;
        _previousData = _currentData;
        _currentData = *data;
    }));
    if (_gameOverUI) {
        Bind(_gameOverUI->Shown.Subscribe([this](const engine::Unit&) { Setup(); }));
        Bind(_gameOverUI->Hidden.Subscribe([this](const engine::Unit&) { Clear(); }));
    }
    if (!_scroller) return;
    _scroller->SetRowSize(_cellSize);
    // The template must return an item that has a RectTransform, since the result is dereferenced
    // unchecked.
    _scroller->makeView = [this](engine::RectTransform& content) -> engine::RectTransform& {
        LeaderboardItem& item = _leaderboardItemTemplate(content);
        return *item.GetComponent<engine::RectTransform>();
    };
    _scroller->bindView = [this](engine::RectTransform& view, int index) {
        auto* item = view.GetComponent<LeaderboardItem>();
        if (!item || index < 0 || index >= static_cast<int>(_generatedData.size())) return;
        const LeaderboardDisplayData& row = _generatedData[static_cast<std::size_t>(index)];
        item->SetData(row);
        // The shift is applied to the view and not to the stored row, so rebinding a row never
        // adds it twice. The empty slot has Position 0 and is left out.
        if (_displayShift != 0 && index >= _displayShiftFrom && row.Position > 0)
            item->SetPosition(row.Position + _displayShift);
    };
    _scroller->Reload(0);
}

void LeaderboardPanel::AddInvented(int position) {
    LeaderboardDisplayData row;
    row.Position = position;
    const std::vector<std::string>* names = _playerNames ? &_playerNames->Names() : nullptr;
    if (names && !names->empty())
        row.Name = (*names)[static_cast<std::size_t>(_random.Next(static_cast<int>(names->size())))];
    row.CanvasAlpha = 1;
    _generatedData.push_back(std::move(row));
}

// Lays out the rows in list order. For a climb from 10 to 7 with _minCellCount 5: places 2 to 6 at
// indices 0 to 4, the empty slot at 5, places 7 to 9 at 6 to 8, the player at 9 with place 10, and
// places 11 to 15 at 10 to 14.
void LeaderboardPanel::Setup() {
    const int previous = std::max(1, _previousData.Position);
    // A worse place is not animated: previous 7 and current 12 give 7 for both. Places below 1 are
    // raised to 1.
    const int current = std::max(1, std::min(previous, _currentData.Position));
    _fromPlace = previous;
    _toPlace = current;
    // A climb plays once: shown again without a change, the panel stands still.
    _previousData = _currentData;
    _instantTransition = previous == current;
    _generatedData.clear();
    _displayShift = 0;
    _climbing = false;
    _positionDiff = std::abs(previous - current);

    // Near the top there are fewer rows above: place 3 has only two.
    const int above = std::max(0, std::min(current - 1, _minCellCount));
    _generatedData.reserve(static_cast<std::size_t>(above + _positionDiff + _minCellCount + 2));
    for (int p = current - above; p < current; ++p) AddInvented(p);
    _newPosIndex = static_cast<int>(_generatedData.size());
    // This invisible row (alpha 0) holds the place open where the floating row will land. Without
    // a climb there is no slot, and _newPosIndex equals _playerDataIndex.
    if (!_instantTransition) _generatedData.emplace_back();
    for (int i = 0; i < _positionDiff; ++i) AddInvented(current + i);

    _playerDataIndex = static_cast<int>(_generatedData.size());
    LeaderboardDisplayData player;
    player.Position = current + _positionDiff;
    player.Name =
        GameData::PlayerName().empty() ? LocalizedText::Lookup("leaderboardPlayer") : GameData::PlayerName();
    player.ShowScore = true;
    player.Score = _currentData.Score;
    player.CanvasAlpha = 1;
    if (_fakeLeaderboardItem) {
        _fakeLeaderboardItem->SetData(player);
        if (_fakeLeaderboardItem->_background)
            _fakeLeaderboardItem->_background->SetColor(SkinSystem::PlayerColor());
    }
    // The floating row got its copy with alpha 1 above; the list's own copy only takes up the
    // space beneath it, so the player is not drawn twice.
    player.CanvasAlpha = 0;
    _generatedData.push_back(std::move(player));
    for (int i = 1; i <= _minCellCount; ++i) AddInvented(previous + i);

    if (_climbText) {
        _climbText->gameObject().SetActive(!_instantTransition);
        if (!_instantTransition) {
            std::string line = LocalizedText::Lookup("leaderboardClimb");
            const std::size_t at = line.find("{0}");
            if (at != std::string::npos) line.replace(at, 3, StringCache::CachedString(_positionDiff));
            _climbText->SetText(line);
        }
    }

    if (_scroller) _scroller->Reload(static_cast<int>(_generatedData.size()), 0);
    if (!_instantTransition) {
        _transitionDelay = _delayBeforeTransition;
        UpdateSystem::StartUpdate(this);
    }
    _waitExtraFrame = true;
    UpdateSystem::StartLateUpdate(this);
}

void LeaderboardPanel::OnSystemLateUpdate(float) {
    if (_scroller) _scroller->ScrollTo(_playerDataIndex, 0, JumpCellOffset());
    // The first pass only scrolls. The second scrolls again and then places the floating row,
    // whose position is computed from the scroll offset and so must come after the scroll.
    if (_waitExtraFrame) {
        _waitExtraFrame = false;
        return;
    }
    if (_instantTransition) {
        StartTransition();
        PlaceFakeItem(_newPosIndex);
    } else {
        PlaceFakeItem(_playerDataIndex);
    }
    UpdateSystem::StopLateUpdate(this);
}

void LeaderboardPanel::OnSystemUpdate(float deltaTime) {
    _transitionDelay -= deltaTime;
    if (_transitionDelay > 0) return;
    UpdateSystem::StopUpdate(this);
    StartTransition();
}

// Without a climb, from equals to, so the counter call does nothing and the list is left as it is.
void LeaderboardPanel::StartTransition() {
    const float duration = TotalAnimationDuration();
    if (_fakeItemAnimation) _fakeItemAnimation->AnimateToPosition(_fromPlace, _toPlace, duration);
    if (_instantTransition) return;
    _climbing = true;
    if (_scroller)
        _scroller->ScrollTo(_newPosIndex, duration, JumpCellOffset(), [this] { OnTransitionDone(); });
    // The rows the player overtakes close up behind the floating row.
    for (std::size_t i = static_cast<std::size_t>(_playerDataIndex); i + 1 < _generatedData.size(); ++i) {
        _generatedData[i] = std::move(_generatedData[i + 1]);
        --_generatedData[i].Position;
    }
    if (!_generatedData.empty()) _generatedData.pop_back();
    RefreshFrom(_playerDataIndex, 0);
}

void LeaderboardPanel::OnTransitionDone() {
    _climbing = false;
    // The player now takes a place above these rows, so each shows one more: in the climb to 7,
    // the stored 7 shows as 8 and the stored 14 as 15.
    RefreshFrom(_newPosIndex, 1);
    if (_fakeItemAnimation) _fakeItemAnimation->CompleteAt(RowPosition(_newPosIndex));
}

void LeaderboardPanel::RefreshFrom(int from, int positionShift) {
    _displayShift = positionShift;
    _displayShiftFrom = from;
    if (!_scroller) return;
    // Stops at the first row without a view; such rows pick up the shift when the list binds them
    // later, as the shift fields stay set.
    for (int i = from; i < static_cast<int>(_generatedData.size()); ++i) {
        engine::RectTransform* view = _scroller->ViewOf(i);
        if (!view) break;
        _scroller->bindView(*view, i);
    }
}

// Rows go downward, so y falls with the index: offset 350, index 5 and cell size 100 give -150.
engine::Vector2 LeaderboardPanel::RowPosition(int index) const {
    const float offset = _scroller ? _scroller->scrollRect().offset().y : 0;
    return {0, offset - static_cast<float>(index) * _cellSize};
}

void LeaderboardPanel::PlaceFakeItem(int index) {
    auto* rect = _fakeItemAnimation ? _fakeItemAnimation->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) rect->SetAnchoredPosition(RowPosition(index));
}

void LeaderboardPanel::OnDisable() {
    Clear();
}

void LeaderboardPanel::Clear() {
    _generatedData.clear();
    _climbing = false;
    // An update left registered would start a transition with indices into rows that are gone.
    UpdateSystem::StopUpdate(this);
    UpdateSystem::StopLateUpdate(this);
    if (_scroller) _scroller->Reload(0);
}

} // namespace game
