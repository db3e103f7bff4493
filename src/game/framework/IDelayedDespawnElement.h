#pragma once
// Optional second contract of elements whose effect outlives their user (particles, audio players,
// level-up labels). Pooling never calls it; the owning Parts say when it is used.
namespace game {

struct IDelayedDespawnElement {
    virtual ~IDelayedDespawnElement() = default;
    // Leave the current parent and stay where it is in the world.
    virtual void Detach() = 0;
    // Let the current effect finish, then decommission.
    virtual void DelayedDecommission() = 0;
};

} // namespace game
