#pragma once
// One authored prewarm entry: which template, how many copies, and which pooler keeps them.
#include "engine/core/Prefab.h"

namespace game {

enum class PoolType : int { None = 0, GenericPooler = 1, AutoPooler = 2 };

struct PoolData {
    engine::Ref<const engine::Prefab> Template;
    int NumberOfObjects = 0;
    game::PoolType PoolType = game::PoolType::None;
};

} // namespace game
