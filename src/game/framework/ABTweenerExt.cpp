/*
 * Applies one A/B call to a whole list: each public method hands Walk its own small operation.
 */
#include "game/framework/ABTweenerExt.h"

#include "engine/core/Log.h"

namespace game {
namespace {
// With the second of three tweeners missing, the first has already had its operation, an error is
// logged and the third is left untouched.
template <class F> void Walk(const ABTweenerExt::List& tweeners, F&& op) {
    for (const auto& t : tweeners) {
        if (!t) {
            engine::Log::Error("ABTweenerExt:: a tweener of the list is missing");
            return;
        }
        op(*t);
    }
}
} // namespace

void ABTweenerExt::DoA(const List& tweeners) {
    Walk(tweeners, [](ABTweener& t) { t.DoA(); });
}
void ABTweenerExt::DoB(const List& tweeners) {
    Walk(tweeners, [](ABTweener& t) { t.DoB(); });
}
void ABTweenerExt::ForceA(const List& tweeners) {
    Walk(tweeners, [](ABTweener& t) { t.ForceA(); });
}
void ABTweenerExt::ForceB(const List& tweeners) {
    Walk(tweeners, [](ABTweener& t) { t.ForceB(); });
}

} // namespace game
