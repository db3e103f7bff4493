#pragma once
// Tells cheaply, for many objects at once, whether the camera can see them: every registered item
// is a bounding sphere in one fixed array that a culling group tests against `_visibilityTestCamera`
// each frame. Harvesters register while enabled and move their sphere every frame. The state is
// process-wide; the component binds it to a camera. Items added before any component exists are
// registered when the first one is created.
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Frustum.h"
#include "game/framework/UpdateSystem.h"

namespace engine {
class Camera;
class CullingGroup;
} // namespace engine

namespace game {

class IVisibilityItem;

class VisibilitySystem : public engine::Component, public ILateUpdatable {
public:
    static constexpr int Capacity = 1000;

    explicit VisibilitySystem(engine::GameObject& owner);
    ~VisibilitySystem() override;

    // Authored
    engine::Ref<engine::Camera> _visibilityTestCamera;

    static void AddVisibilityItem(IVisibilityItem& item);
    static void RemoveVisibilityItem(IVisibilityItem& item);
    static void UpdateVisibilityPosition(int index, const engine::Vector3& position);
    static bool IsItemVisible(int index);

    static int MaxIndex() { return _maxIndex; }
    static const std::vector<int>& AvailableIndicies() { return _availableIndicies; }
    static bool IsAdded(const IVisibilityItem& item);
    static const engine::BoundingSphere& Sphere(int index);
    // Forgets every item and slot (between tests).
    static void ResetForTests();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A run without a render device has nobody to test the spheres: the component does it.
    void OnSystemLateUpdate(float deltaTime) override;

private:
    static void Register(IVisibilityItem& item);

    static inline std::array<engine::BoundingSphere, Capacity> Spheres{};
    static inline int _maxIndex = 0;
    static inline engine::CullingGroup* _cullingGroup = nullptr;
    static inline std::vector<int> _availableIndicies;
    static inline std::unordered_set<IVisibilityItem*> AddedItems;
    static inline std::unordered_set<IVisibilityItem*> _beforeAwakeItems;
    static inline bool _awakeRan = false;

    std::unique_ptr<engine::CullingGroup> _ownedGroup;
};

} // namespace game
