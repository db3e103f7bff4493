#pragma once
// The main menu's field list: one view per field stacked upwards in a container that a finger drags
// and that then settles on a field. Field i (from 0) is in view when the container's y is
// -(dragLevelDeltaPos * i). It moves in the engine's Update, never in the game's update loop.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class BestBarUI;
class DragEventController;
class HarvesterUI;
class LevelsSettings;
class MenuLevel;

class MainMenuLevels : public engine::Component {
public:
    explicit MainMenuLevels(engine::GameObject& owner) : engine::Component(owner) { WantUpdates(kUpdate); }

    // Authored
    engine::Ref<engine::RectTransform> worldRoot;
    engine::Ref<DragEventController> dragController;
    float maxDeltaBorder = 200;
    float dragSpeed = 1;
    float moveSpeed = 1;
    float dragLevelDeltaPos = 1326;
    engine::Ref<const engine::Prefab> giftTemplate;
    std::vector<engine::Ref<MenuLevel>> menuLevels;

    // Run each time the list settles on a field.
    std::function<void()> OnLevelSelected;

    int SelectedLevel() const { return _selectedLevelIndex + 1; }
    int SelectedIndex() const { return _selectedLevelIndex; }
    bool IsMoving() const { return _isMoving; }
    int Count() const { return static_cast<int>(menuLevels.size()); }

    // Selects the field at `index` (from 0) and scrolls to it; fires ScrollingToLevel.
    void GotoLevel(int index);
    // Jumps to field `fieldNumber` (from 1) without a scroll or a signal and lays every view out as
    // open (numbers up to `lastOpen`) or locked.
    void Init(LevelsSettings& settings, int fieldNumber, int lastOpen);
    // The view of field `fieldNumber`, or the last view beyond them; null without views.
    MenuLevel* ViewFor(int fieldNumber) const;
    void AnchorBestBar(BestBarUI& bar, int fieldNumber) const;
    void AnchorHarvester(HarvesterUI& harvester, int fieldNumber) const;
    void GrowPlant(int fieldNumber) const;

    void OnDragStart();
    void OnDrag(engine::Vector2 movement);
    void OnDragEnd();

    void Awake() override;
    void Update() override;

private:
    float ContainerY() const;
    void SetContainerY(float y);
    float TargetY(int index) const { return -dragLevelDeltaPos * static_cast<float>(index); }

    int _selectedLevelIndex = 0;
    float _curMoveSpeed = 1;
    bool _isMoving = false;
    engine::Vector2 _dragDirection{0, 0};
};

} // namespace game
