#include "game/ui/screens/WaitingScreen.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void WaitingScreen::Show() {
    WindowUI::Show();
    _waiting = true;
    // A new routine: the first column moves at once.
    _nextIn = 0;
}

void WaitingScreen::OnHideBegin() {
    // Tweens already started run out.
    _waiting = false;
}

void WaitingScreen::Update() {
    if (!_waiting) return;
    _nextIn -= engine::Time::deltaTime;
    if (_nextIn > 0) return;
    MoveNextColumn();
    _nextIn = nextColumnTime;
}

void WaitingScreen::MoveNextColumn() {
    if (columns.empty()) return;
    const int count = static_cast<int>(columns.size());
    int index = engine::Random::Range(0, count);
    // One more draw when it repeats the last column; the second draw stands.
    if (index == _lastIndex) index = engine::Random::Range(0, count);
    _lastIndex = index;
    engine::Transform* column = columns[static_cast<std::size_t>(index)].Get();
    if (!column) return;
    engine::Ref<engine::Transform> target = column;
    const float down = downTime;
    engine::Tween::Scale(*column, engine::Vector3(1, upScale, 1), upTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([target, down] {
            if (engine::Transform* t = target.Get())
                engine::Tween::Scale(*t, engine::Vector3(1), down).SetEase(engine::Ease::Linear);
        });
}

} // namespace game
