/*
 * Scrolls a column of field views by moving one container's y and settles it on a selected index.
 * The drag component's actions shift the container between limits; releasing picks a neighbouring
 * field and calls GotoLevel, which sets the speed and lets Update walk the container to its target
 * and run OnLevelSelected. Init places everything at once without that callback. The anchor
 * methods reparent the shared best bar and harvester to a field's view.
 */
#include "game/ui/menu/MainMenuLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/LevelData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/Hub.h"
#include "game/ui/menu/BestBarUI.h"
#include "game/ui/menu/DragEventController.h"
#include "game/ui/menu/HarvesterUI.h"
#include "game/ui/menu/MenuLevel.h"

namespace game {

void MainMenuLevels::Awake() {
    if (DragEventController* drag = dragController.Get()) {
        drag->OnDragStart = [this] { OnDragStart(); };
        drag->OnDragAction = [this](engine::Vector2 movement) { OnDrag(movement); };
        drag->OnDragEnd = [this] { OnDragEnd(); };
    }
}

float MainMenuLevels::ContainerY() const {
    return worldRoot ? worldRoot->anchoredPosition().y : 0;
}

void MainMenuLevels::SetContainerY(float y) {
    if (engine::RectTransform* root = worldRoot.Get())
        root->SetAnchoredPosition({root->anchoredPosition().x, y});
}

void MainMenuLevels::OnDragStart() {
    _isMoving = true;
}

void MainMenuLevels::OnDrag(engine::Vector2 movement) {
    _dragDirection = movement;
    // With 3 fields and the default sizes the container may range from -200 - 1326 * 2 = -2852 up
    // to 200, one border past the last and first field.
    const float lowest = -maxDeltaBorder - dragLevelDeltaPos * static_cast<float>(std::max(0, Count() - 1));
    SetContainerY(std::clamp(ContainerY() + movement.y * dragSpeed, lowest, maxDeltaBorder));
}

void MainMenuLevels::OnDragEnd() {
    const int count = Count();
    if (count == 0) return;
    // A rising y leads back towards field 0, so an upward or zero last movement picks the previous
    // index. The last movement decides, not the distance dragged.
    int target = _selectedLevelIndex + (_dragDirection.y >= 0 ? -1 : 1);
    target = std::clamp(target, 0, count - 1);
    const float y = ContainerY();
    // Past either end the list returns to the end field, even if the last movement pointed
    // inwards.
    if (_selectedLevelIndex == 0 && y > 0) target = 0;
    if (_selectedLevelIndex == count - 1 && dragLevelDeltaPos * static_cast<float>(count - 1) < -y)
        target = count - 1;
    GotoLevel(target);
}

void MainMenuLevels::GotoLevel(int index) {
    if (Count() == 0) return;
    _selectedLevelIndex = std::clamp(index, 0, Count() - 1);
    // Distances over 1200 raise the speed in proportion, so such a scroll takes about 1200 /
    // moveSpeed seconds; a neighbour 1326 away gives 1.105 times moveSpeed.
    _curMoveSpeed =
        std::max(moveSpeed, moveSpeed * std::abs(-TargetY(_selectedLevelIndex) + ContainerY()) / 1200);
    _isMoving = true;
    Hub::ScrollingToLevel.Fire(_selectedLevelIndex);
}

void MainMenuLevels::Update() {
    if (!_isMoving) return;
    const float target = TargetY(_selectedLevelIndex), y = ContainerY();
    const float step = _curMoveSpeed * engine::Time::deltaTime;
    if (step > std::abs(target - y)) {
        SetContainerY(target);
        // Cleared before the callback, so a scroll that the callback starts is not wiped out.
        _isMoving = false;
        if (OnLevelSelected) OnLevelSelected();
        return;
    }
    SetContainerY(y + (target > y ? step : -step));
}

void MainMenuLevels::Init(LevelsSettings& settings, int fieldNumber, int lastOpen) {
    const int count = Count();
    if (count > 0) {
        _selectedLevelIndex = std::clamp(fieldNumber - 1, 0, count - 1);
        SetContainerY(TargetY(_selectedLevelIndex));
    }
    _isMoving = false;
    for (int i = 0; i < count; ++i) {
        MenuLevel* view = menuLevels[static_cast<std::size_t>(i)].Get();
        if (!view) continue;
        if (i < lastOpen) {
            view->SetOpen(true, nullptr);
            continue;
        }
        const LevelData* level = settings.GetLevelDataAt(i + 1);
        view->SetOpen(false, level && level->HasSkinGroupToUnlock() ? giftTemplate.Get() : nullptr);
    }
}

MenuLevel* MainMenuLevels::ViewFor(int fieldNumber) const {
    if (menuLevels.empty()) return nullptr;
    // With 5 views, number 9 gives index 4 and number 0 gives index 0.
    const std::size_t i = static_cast<std::size_t>(std::clamp(fieldNumber, 1, Count()) - 1);
    return menuLevels[i].Get();
}

void MainMenuLevels::AnchorBestBar(BestBarUI& bar, int fieldNumber) const {
    MenuLevel* view = ViewFor(fieldNumber);
    engine::RectTransform* anchor = view ? view->BarRoot.Get() : nullptr;
    engine::RectTransform* rect = bar.RectTr.Get();
    if (!anchor || !rect) return;
    rect->transform().SetParent(&anchor->transform(), false);
    rect->SetAnchoredPosition({0, 0});
    // Leaves the bar at scale 0, so callers anchor it first and call Show afterwards.
    rect->transform().SetLocalScale(engine::Vector3(0));
}

void MainMenuLevels::AnchorHarvester(HarvesterUI& harvester, int fieldNumber) const {
    MenuLevel* view = ViewFor(fieldNumber);
    engine::RectTransform* rect = harvester.RectTr.Get();
    if (!view || !rect) return;
    rect->transform().SetParent(&view->transform(), false);
    rect->SetAnchoredPosition(harvester.standOffset);
    rect->transform().SetLocalScale({1, 1, 1});
}

void MainMenuLevels::GrowPlant(int fieldNumber) const {
    if (MenuLevel* view = ViewFor(fieldNumber)) view->GrowPlant(0.8f);
}

} // namespace game
