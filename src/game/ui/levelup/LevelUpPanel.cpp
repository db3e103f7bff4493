/*
 * Answers a level-up event with a pooled marker ahead of the harvester, provided the camera sees
 * it. The marker then runs and returns by itself, so the panel keeps no hold on it.
 */
#include "game/ui/levelup/LevelUpPanel.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "game/framework/PoolingExt.h"
#include "game/harvester/HarvesterMachine.h"
#include "game/records/Hub.h"
#include "game/ui/levelup/LevelUpItem.h"
#include "game/ui/osd/OverlayCamera.h"

namespace game {

void LevelUpPanel::Awake() {
    Bind(Hub::PlayerLevelUp.Subscribe([this](HarvesterMachine* h) {
        if (isActiveAndEnabled()) OnPlayerLevelUp(h);
    }));
    // Allows one new camera search for each entry into gameplay.
    Bind(Hub::GameplayEntered.Subscribe([this](const GameState&) { _cameraSearched = false; }));
}

bool LevelUpPanel::Sees(const HarvesterMachine& harvester) {
    // The flag is set before the search, so a scene without a camera is not searched again at
    // every level-up; until the next entry Sees just answers false.
    if (!_camera && !_cameraSearched) {
        _cameraSearched = true;
        _camera = OverlayCamera::Find(gameObject().scene());
    }
    const engine::Camera* camera = _camera.Get();
    return camera && OverlayCamera::Sees(*camera, {harvester.Position(), HarvesterMachine::VisibilityRadius});
}

LevelUpItem* LevelUpPanel::OnPlayerLevelUp(HarvesterMachine* harvester) {
    const engine::Prefab* markerTemplate = _levelUpTemplate.Get();
    if (!harvester || !markerTemplate || !Sees(*harvester)) return nullptr;
    auto* item = PoolingExt::Pool<LevelUpItem>(*markerTemplate);
    if (!item) return nullptr;
    // Detached from any parent, so the marker stays in the world where StartAt puts it.
    item->transform().SetParent(nullptr, true);
    item->StartAt(harvester->Position() + harvester->Forward() * _forwardDistanceOffset);
    return item;
}

} // namespace game
