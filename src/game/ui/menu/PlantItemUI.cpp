/*
 * Shows a plant's harvested count against the needed one and counts it up over time. Init sets the
 * starting count, SetupPlantCount only stores the target and timing, and IncreaseCounter then
 * starts the routine that steps the shown number. `_currentCount` keeps the old value while the
 * routine runs and moves to `_finalScore` at its end, or at once when StopCounter cuts it short.
 */
#include "game/ui/menu/PlantItemUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "engine/ui/Text.h"
#include "game/framework/StringCache.h"
#include "game/ui/gameover/PlantIconUI.h"

namespace game {

void PlantItemUI::Init(const PlantData* plant, int current, int required) {
    // Must come first: cutting a counter short writes its old target into `_currentCount`, which
    // would overwrite the new count.
    StopCounter();
    _plantType = plant;
    _required = std::max(0, required);
    if (icon) icon->SetPlant(plant);
    _currentCount = std::clamp(current, 0, _required);
    _finalScore = _currentCount;
    ShowCount(_currentCount);
    if (neededText) neededText->SetText("/" + StringCache::CachedString(_required));
}

void PlantItemUI::SetupPlantCount(int amount, int required, float collectTime, float delay) {
    _required = std::max(0, required);
    _finalScore = std::clamp(_currentCount + amount, 0, _required);
    _collectTime = collectTime;
    _delay = delay;
}

void PlantItemUI::IncreaseCounter() {
    // Keeps `to - from` above 0, which Count divides by.
    if (_currentCount >= _required || _currentCount >= _finalScore) return;
    StopCounter();
    _counting = true;
    _counter = engine::Dispatcher::StartRoutine(engine::Phase::Frame, Count());
}

engine::Routine PlantItemUI::Count() {
    for (float waited = 0; waited < _delay; waited += engine::Time::deltaTime)
        co_await engine::NextInvocation{};
    const int from = _currentCount, to = _finalScore;
    float period = _collectTime / static_cast<float>(to - from);
    if (period > 0) {
        // Faster than a few frames a step: count in threes.
        const int step = period < 0.04f ? 3 : 1;
        // From 12 to 40 in 0.8 s, single steps would last 0.029 s, so it takes ceil(28 / 3) = 10
        // steps of 0.08 s: 15, 18 ... 39, 40.
        if (step == 3) period = _collectTime / std::ceil(static_cast<float>(to - from) / 3);
        for (int counted = from; counted < to;) {
            counted = std::min(counted + step, to);
            ShowCount(counted);
            for (float waited = 0; waited < period; waited += engine::Time::deltaTime)
                co_await engine::NextInvocation{};
        }
    }
    // A collect time of 0 skips the steps and jumps here.
    ShowCount(to);
    _currentCount = to;
    _counting = false;
}

void PlantItemUI::ShowCount(int count) {
    _shownCount = count;
    if (currentText) currentText->SetText(StringCache::CachedString(count));
}

void PlantItemUI::StopCounter() {
    _counter.Dispose();
    if (_counting) {
        // A counter cut short still lands on its count.
        _currentCount = _finalScore;
        ShowCount(_currentCount);
    }
    _counting = false;
}

void PlantItemUI::OnDisable() {
    StopCounter();
}

void PlantItemUI::OnDestroy() {
    _counter.Dispose();
}

} // namespace game
