#pragma once
// Hands sheaves out of their kinds' pools, gives each its life time, remembers every sheaf handed
// out since the last Reset and answers the bots' range queries.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace game {

class PlantData;
class Sheaf;

class SheafManager : public engine::Component {
public:
    explicit SheafManager(engine::GameObject& owner) : engine::Component(owner) {}

    // Authored: seconds a dropped sheaf keeps its physics at least.
    float m_MaxSheafLifeTime = 3.0f;

    // The first manager created; a later one does not replace it.
    static SheafManager* Instance() { return _instance.Get(); }

    // A sheaf of the kind from the pool of its SheafTemplate, with its life time set; place it with
    // Initialize right away. Null (and an error in the log) when the kind has no registered sheaf
    // template or no pooler is running.
    Sheaf* SpawnSheaf(const PlantData& data);
    // Takes every listed sheaf off the field and empties the list.
    void Reset();
    // Appends to `buffer`, in list order, the node of every listed sheaf within `maxDistance` (3D,
    // inclusive) of `position`. Keeps what `buffer` held and does not check whether a sheaf is
    // still on the field.
    void GetNearestSheaf(std::vector<engine::Transform*>& buffer, const engine::Vector3& position,
                         float maxDistance) const;

    // Every sheaf handed out since the last Reset, in order (a reused one appears again).
    const std::vector<engine::Ref<Sheaf>>& SpawnedSheaves() const { return _spawnedSheaf; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SheafManager> _instance;
    std::vector<engine::Ref<Sheaf>> _spawnedSheaf;
};

} // namespace game
