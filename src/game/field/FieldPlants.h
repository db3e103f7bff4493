#pragma once
// The field's plants as packed records: arrays that the physics grid (through a trigger set), the
// instanced batches and the gather path share, one entry per plant. A gather sets the plant's bit,
// takes its instance out of its batch and its shape out of play, and leaves everything else be.
// Contacts reach the components that listen for plants (IPlantContact) on the touching collider's
// object and on its body's object, as trigger callbacks would have.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/InstancedBatch.h"

namespace game {

class HarvestResource;
class IPlantContact;
class PlantBatches;
class PlantData;

class FieldPlants final : public engine::TriggerSet::Listener {
public:
    // One plant as its tile places it.
    struct Placement {
        PlantData* kind = nullptr;
        engine::Matrix4 world{1};                // its placement
        engine::Quaternion standing{1, 0, 0, 0}; // world rotation while nothing bends it
        engine::Vector3 scale{1};                // world scale
        engine::Vector3 center{0};               // of its trigger sphere, in the world
        float radius = 0;                        // of its trigger sphere, in the world
        engine::InstancedBatch* batch = nullptr; // none: not drawn
        int layer = 0;
    };

    explicit FieldPlants(PlantBatches& batches);
    ~FieldPlants();
    FieldPlants(const FieldPlants&) = delete;
    FieldPlants& operator=(const FieldPlants&) = delete;

    // A plant onto the field, in play at once; plants are numbered in the order they come.
    std::uint32_t Add(const Placement& p);
    // Room for this many plants before the arrays grow.
    void Reserve(std::size_t plants);
    // Out of play and out of sight with its tile, or back; gathered plants stay gathered.
    void SetInPlay(std::uint32_t plant, bool inPlay);
    // Taken off the field for good: the bit, the instance, the trigger.
    void Gather(std::uint32_t plant);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(_plants.size()); }
    std::uint32_t GatheredCount() const { return _gatheredCount; }
    bool IsGathered(std::uint32_t plant) const { return (_gathered[plant >> 6] >> (plant & 63)) & 1u; }
    PlantData* Kind(std::uint32_t plant) const { return _plants[plant].kind; }
    engine::Vector3 Position(std::uint32_t plant) const { return _plants[plant].position; }
    const engine::Quaternion& Standing(std::uint32_t plant) const { return _plants[plant].standing; }
    // Bends the plant's look (its trigger stays where it grew).
    void SetRotation(std::uint32_t plant, const engine::Quaternion& rotation);
    bool IsShown(std::uint32_t plant) const;
    // The field's one resource, pointed at `plant`.
    HarvestResource& Resource(std::uint32_t plant);

    void OnSetContact(engine::TriggerSet::Contact type, engine::Collider& other,
                      std::uint32_t plant) override;
    void ContactsComing(std::span<const std::uint32_t> plants) override;

private:
    struct Listeners {
        const engine::Collider* collider = nullptr;
        engine::Ref<engine::Collider> alive;
        const engine::Rigidbody* body = nullptr; // a pooled part may change bodies
        int count = 0;
        IPlantContact* contact[4] = {};
        std::uint8_t hears[4] = {};
        engine::Ref<engine::Component> component[4];
    };
    // What a collider's objects listen with, remembered in a small table keyed by the collider.
    const Listeners& ListenersOf(engine::Collider& other);
    void Show(std::uint32_t plant, const engine::Matrix4& world);
    engine::InstancedBatch* BatchOf(std::uint32_t plant) const;

    PlantBatches& _batches;
    std::optional<engine::TriggerSet> _triggers;
    engine::Ref<HarvestResource> _handle;
    Listeners _listeners[64];

    static constexpr std::uint16_t kNoBatch = 0xFFFF;
    // What a contact and a gather read of a plant, in one cache line: a harvester crossing a dense
    // field meets every plant once, cold.
    struct alignas(64) Plant {
        PlantData* kind = nullptr;
        engine::Vector3 position{0};
        engine::Quaternion standing{1, 0, 0, 0};
        engine::Vector3 scale{1};
        engine::InstanceHandle instance;
        std::uint16_t batch = kNoBatch; // index in _batchList, or kNoBatch
    };
    std::vector<Plant> _plants;
    std::vector<std::uint64_t> _gathered;
    std::vector<engine::Ref<engine::InstancedBatch>> _batchList;
    std::uint32_t _gatheredCount = 0;
};

} // namespace game
