#pragma once
// Prewarms the authored entries a few copies per frame instead of all at start, once something sets
// PoolingExt::ShouldPreloadOverTime. Each entry is topped up to its count (a later duplicate's count
// wins) and dropped in the pass after it is full. The routine ends with the component.
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reactive/Routine.h"
#include "game/framework/PoolData.h"

namespace game {

class PoolingPreWarmPerFrame : public engine::Component {
public:
    explicit PoolingPreWarmPerFrame(engine::GameObject& owner, std::vector<PoolData> cookObjects = {},
                                    int objectsPerFrame = 10, int skipFirstFrames = 10);

    void Start() override;

    // Tops the entry's pool up by at most _objectsPerFrame copies. True when the pool already held the
    // wanted count before this call. Throws std::invalid_argument for an entry of pool type None.
    bool TryToPreload(const PoolData& entry);

    // Entries still waiting to be filled.
    const std::vector<PoolData>& ObjectToPreload() const { return _objectToPreload; }

    engine::Vector3 InitializeAtPos{2000, 2000, 2000};

private:
    static engine::Routine Preload(engine::Ref<PoolingPreWarmPerFrame> self);

    int _objectsPerFrame;
    int _skipFirstFrames;
    std::vector<PoolData> _cookObjects;
    std::unordered_map<const void*, int> _quantityToSpawn;
    std::vector<PoolData> _objectToPreload;
};

} // namespace game
