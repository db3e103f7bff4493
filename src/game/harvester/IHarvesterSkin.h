#pragma once
// What a harvester needs of the skin object that forms its visible body. The skin objects
// implement it; a harvester without one uses its own stand-ins (its trail anchor child, no reels).
namespace engine {
class MaterialPropertyBlock;
class Transform;
} // namespace engine

namespace game {

struct IHarvesterSkin {
    virtual ~IHarvesterSkin() = default;

    // Where the first truck of the trail is hooked.
    virtual engine::Transform* TrailAnchor() const = 0;
    virtual void AttachTo(engine::Transform& parent) = 0;
    virtual void SetActive(bool state) = 0;
    // The reel of the level: snapped to full size when forced, grown otherwise (above level 1).
    virtual void SetReel(int forLevel, bool force) = 0;
    virtual void StopCurrentReel(bool hide) = 0;
    virtual void StartEngine() = 0;
    virtual void SetAlpha(const engine::MaterialPropertyBlock& block, float alpha) = 0;
    // Back to its pool.
    virtual void Decommission() = 0;
};

} // namespace game
