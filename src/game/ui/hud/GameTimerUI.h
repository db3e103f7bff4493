#pragma once
// The round's clock: a fill of the time left, minutes and seconds in two digits, and a countdown
// text with its animations when the time left reaches each of the last-seconds thresholds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class UIImage;
} // namespace engine

namespace game {

class GameTimerUI : public engine::Component {
public:
    explicit GameTimerUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    std::string _secondsLeftKey = "secondsLeft";
    engine::Ref<engine::UIImage> m_TimerFiller;
    engine::Ref<engine::Text> m_LastSecText;
    // Seconds, highest first.
    std::vector<int> m_LastSeconds;
    // Each kills its tweens and starts them again from the beginning.
    std::vector<std::function<void()>> m_Animations;
    engine::Ref<engine::Text> _minutesText;
    engine::Ref<engine::Text> _secondsText;

    void SetTimer(float time);
    void UpdateTime(float timeLeft);
    int NextThresholdIndex() const { return _shownSecondsIndex; }
    float OriginTime() const { return _originTime; }

private:
    void ShowThreshold(int seconds);
    int _shownSecondsIndex = 0;
    float _originTime = 0;
};

} // namespace game
