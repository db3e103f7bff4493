#pragma once
// The player's place in the world leaderboard on a result screen: a few invented rows above, the
// player's row, rows below. When the last match moved the player up, the list scrolls from the old
// place to the new one under a floating copy of the player's row, whose place counts down, and the
// row drops into its new slot at the end. Only the visible rows have views (RecyclingList); the panel
// is the list's data source. Invented names come from the bot-name list on a random source of the
// panel's own, so showing the panel leaves every seeded draw of the match alone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/CRandom.h"
#include "game/framework/UpdateSystem.h"
#include "game/progress/LeaderboardData.h"
#include "game/ui/leaderboard/LeaderboardDisplayData.h"

namespace engine {
class RectTransform;
class RecyclingList;
class Text;
} // namespace engine

namespace game {

class GameOverBaseUI;
class LeaderboardAnimation;
class LeaderboardItem;
class PlayerNames;

class LeaderboardPanel : public engine::Component, public IUpdatable, public ILateUpdatable {
public:
    explicit LeaderboardPanel(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored. The template builds one row view under the list's content.
    std::function<LeaderboardItem&(engine::RectTransform& content)> _leaderboardItemTemplate;
    engine::Ref<LeaderboardItem> _fakeLeaderboardItem;
    engine::Ref<LeaderboardAnimation> _fakeItemAnimation;
    engine::Ref<engine::RecyclingList> _scroller;
    engine::Ref<GameOverBaseUI> _gameOverUI;
    std::shared_ptr<const PlayerNames> _playerNames;
    // "You climbed {0} places!" after a climb, hidden otherwise.
    engine::Ref<engine::Text> _climbText;
    float _cellSize = 100;
    int _minCellCount = 5;
    float _extraCellJumpOffset = 0;
    float _delayBeforeTransition = 0.5f;
    float _transitionMin = 2, _transitionMax = 5;
    int _positionTransitionMin = 50, _positionTransitionMax = 1000;

    float JumpCellOffset() const { return _extraCellJumpOffset - static_cast<float>(_minCellCount) * 0.5f; }
    float TotalAnimationDuration() const;

    const std::vector<LeaderboardDisplayData>& Rows() const { return _generatedData; }
    int PlayerDataIndex() const { return _playerDataIndex; }
    int NewPosIndex() const { return _newPosIndex; }
    bool InstantTransition() const { return _instantTransition; }
    bool Climbing() const { return _climbing; }
    const LeaderboardData& PreviousData() const { return _previousData; }
    const LeaderboardData& CurrentData() const { return _currentData; }

    // Builds the rows from the previous and the current place and starts the panel.
    void Setup();
    // Drops the rows and stops (the screen hides or the panel is disabled).
    void Clear();

    void Awake() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;

private:
    void AddInvented(int position);
    void StartTransition();
    void OnTransitionDone();
    // Rebinds the shown views from `from` on; `positionShift` changes the shown places only.
    void RefreshFrom(int from, int positionShift);
    // Where the floating row stands over the row `index` (the floating row lies over the viewport).
    engine::Vector2 RowPosition(int index) const;
    void PlaceFakeItem(int index);

    LeaderboardData _previousData, _currentData;
    std::vector<LeaderboardDisplayData> _generatedData;
    int _playerDataIndex = 0, _newPosIndex = 0;
    float _transitionDelay = 0;
    bool _instantTransition = true;
    bool _waitExtraFrame = false;
    bool _climbing = false;
    int _positionDiff = 0;
    int _fromPlace = 0, _toPlace = 0;
    int _displayShift = 0, _displayShiftFrom = 0;
    CRandom _random{1};
};

} // namespace game
