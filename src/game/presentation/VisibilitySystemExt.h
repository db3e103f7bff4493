#pragma once
// Item-side shorthands of the visibility system.
namespace game {

class IVisibilityItem;

class VisibilitySystemExt {
public:
    static void AddToVisibilitySystem(IVisibilityItem& item);
    static void RemoveFromVisibilitySystem(IVisibilityItem& item);
    // Moves the item's sphere to its current position.
    static void UpdateVisibilityPosition(IVisibilityItem& item);
    static bool IsVisible(const IVisibilityItem& item);
};

} // namespace game
