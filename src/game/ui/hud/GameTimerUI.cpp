/*
 * Shows the time it is given and keeps no clock of its own. SetTimer must come first in a round:
 * it sets the full time the fill is measured against and rearms the thresholds.
 */
#include "game/ui/hud/GameTimerUI.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/framework/StringCache.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

void GameTimerUI::SetTimer(float time) {
    _originTime = time;
    if (m_TimerFiller) m_TimerFiller->SetFillAmount(1);
    _shownSecondsIndex = 0;
}

void GameTimerUI::UpdateTime(float timeLeft) {
    timeLeft = std::max(0.0f, timeLeft);
    // A loop, since one update may pass several thresholds: from 12 to 4 seconds with 10 and 5
    // listed, both fire in turn and the text ends on 5.
    while (_shownSecondsIndex < static_cast<int>(m_LastSeconds.size()) &&
           timeLeft <= static_cast<float>(m_LastSeconds[static_cast<std::size_t>(_shownSecondsIndex)])) {
        ShowThreshold(m_LastSeconds[static_cast<std::size_t>(_shownSecondsIndex)]);
        ++_shownSecondsIndex;
    }
    if (m_TimerFiller) m_TimerFiller->SetFillAmount(_originTime > 0 ? timeLeft / _originTime : 0);
    // Part seconds are dropped: 75.9 becomes 75, shown as 1 minute and 15 seconds.
    const int whole = static_cast<int>(std::floor(timeLeft));
    if (_minutesText) _minutesText->SetText(StringCache::CachedDoubleString(whole / 60));
    if (_secondsText) _secondsText->SetText(StringCache::CachedDoubleString(whole % 60));
}

void GameTimerUI::ShowThreshold(int seconds) {
    if (m_LastSecText)
        m_LastSecText->SetText(StringCache::CachedString(seconds) + LocalizedText::Lookup(_secondsLeftKey));
    for (auto& animation : m_Animations)
        if (animation) animation();
}

} // namespace game
