#pragma once
// One slot of the next-field panel: a plant kind's icon, how many of it were harvested ("12") and how
// many the next field needs ("/40"). After a match its counter counts the landed plants up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/reactive/Routine.h"

namespace engine {
class Text;
}

namespace game {

class PlantData;
class PlantIconUI;

class PlantItemUI : public engine::Component {
public:
    explicit PlantItemUI(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored
    engine::Ref<PlantIconUI> icon;
    engine::Ref<engine::Text> currentText;
    engine::Ref<engine::Text> neededText;
    std::vector<engine::Ref<engine::Text>> outlineTexts;

    const PlantData* PlantType() const { return _plantType; }
    int CurrentCount() const { return _currentCount; }
    int ShownCount() const { return _shownCount; }
    bool Counting() const { return _counting; }

    // Stops the counter and shows `current` (clamped to 0 ... required) of `required`.
    void Init(const PlantData* plant, int current, int required);
    // The count goes to clamp(current + amount, 0, required), over `collectTime` after `delay`.
    void SetupPlantCount(int amount, int required, float collectTime, float delay);
    // Runs the counter set up last; a slot already at its final count does not count.
    void IncreaseCounter();
    void StopCounter();

    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Count();
    void ShowCount(int count);

    const PlantData* _plantType = nullptr;
    int _currentCount = 0;
    int _shownCount = 0;
    int _required = 0;
    int _finalScore = 0;
    float _collectTime = 0;
    float _delay = 0;
    bool _counting = false;
    engine::Disposable _counter;
};

} // namespace game
