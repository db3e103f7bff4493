/*
 * Writes one LeaderboardDisplayData into a row's widgets, skipping the widgets that are not set.
 */
#include "game/ui/leaderboard/LeaderboardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"

namespace game {

void LeaderboardItem::SetData(const LeaderboardDisplayData& row) {
    SetPosition(row.Position);
    if (_playerNameText) _playerNameText->SetText(row.Name);
    // Set on every call, not only when true: a view reused from the player's row would otherwise
    // keep its score visible under another name.
    if (_scoreTextObject) _scoreTextObject->SetActive(row.ShowScore);
    if (row.ShowScore && _scoreText) _scoreText->SetText(StringCache::CachedString(row.Score));
    if (_canvasGroup) _canvasGroup->SetAlpha(row.CanvasAlpha);
}

void LeaderboardItem::SetPosition(int position) {
    if (_positionText) _positionText->SetText(StringCache::CachedString(position));
}

} // namespace game
