/*
 * Passes item calls on to VisibilitySystem, reading the slot number and position from the item
 * itself. An item holding -1 is accepted: its update is ignored and it counts as not visible.
 */
#include "game/presentation/VisibilitySystemExt.h"

#include "game/presentation/VisibilitySystem.h"
#include "game/progress/IVisibilityItem.h"

namespace game {

void VisibilitySystemExt::AddToVisibilitySystem(IVisibilityItem& item) {
    VisibilitySystem::AddVisibilityItem(item);
}

void VisibilitySystemExt::RemoveFromVisibilitySystem(IVisibilityItem& item) {
    VisibilitySystem::RemoveVisibilityItem(item);
}

void VisibilitySystemExt::UpdateVisibilityPosition(IVisibilityItem& item) {
    // The radius stays as it was at registration.
    VisibilitySystem::UpdateVisibilityPosition(item.VisibilityIndex(), item.Position());
}

bool VisibilitySystemExt::IsVisible(const IVisibilityItem& item) {
    return VisibilitySystem::IsItemVisible(item.VisibilityIndex());
}

} // namespace game
