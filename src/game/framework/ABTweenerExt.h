#pragma once
// One A/B operation over a list of tweeners, in list order. A missing tweener ends the walk there.
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/ABTweener.h"

namespace game {

class ABTweenerExt {
public:
    using List = std::vector<engine::Ref<ABTweener>>;
    static void DoA(const List& tweeners);
    static void DoB(const List& tweeners);
    static void ForceA(const List& tweeners);
    static void ForceB(const List& tweeners);
};

} // namespace game
