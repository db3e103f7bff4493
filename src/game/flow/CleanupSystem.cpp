#include "game/flow/CleanupSystem.h"

#include "game/framework/PoolingExt.h"
#include "game/framework/StringCache.h"
#include "game/records/Hub.h"

namespace game {

void CleanupSystem::Awake() {
    Bind(Hub::Cleanup.Subscribe([this](const engine::Unit&) {
        _frameLeft = FrameDelay;
        UpdateSystem::StartUpdate(this);
    }));
}

void CleanupSystem::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void CleanupSystem::OnSystemUpdate(float) {
    if (_frameLeft > 0) {
        --_frameLeft;
        return;
    }
    DoCleanup();
}

void CleanupSystem::DoCleanup() {
    PoolingExt::DestroyUnused();
    // Assets are owned by their users here and freed with them; there is no collector to run.
    StringCache::PurgeCache();
    ++_cleanups;
    UpdateSystem::StopUpdate(this);
}

} // namespace game
