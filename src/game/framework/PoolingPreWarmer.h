#pragma once
// Creates the authored prewarm copies when it starts, so the first match does not pay for them.
// The entries come with the constructor: Awake runs as soon as the component is added to an active
// object, and it builds the lookup from them.
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "game/framework/PoolData.h"
#include "game/framework/Singleton.h"

namespace game {

class PoolingPreWarmer : public Singleton<PoolingPreWarmer> {
public:
    explicit PoolingPreWarmer(engine::GameObject& owner, std::vector<PoolData> cookObjects = {});

    // Registers with PoolingExt and builds the lookup (a duplicate template warns; the first wins).
    void Awake() override;
    // Prewarms every entry in list order, duplicates included.
    void Start() override;

    // Prewarms `data` at once and makes it the template's entry.
    void AddPrewarmEntry(const PoolData& data);

    const std::vector<PoolData>& CookObjects() const { return _cookObjects; }
    // The template's entry, or null.
    const PoolData* Lookup(const engine::Prefab& poolTemplate) const;

    engine::Vector3 InitializeAtPos{2000, 2000, 2000};

private:
    void Prewarm(const PoolData& data);

    std::vector<PoolData> _cookObjects;
    std::unordered_map<const void*, PoolData> _lookup;
};

} // namespace game
