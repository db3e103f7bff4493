/*
 * Adds a timed sweep to the generic pooler. A routine on the fixed phase adds up step times and,
 * when the interval is reached, collects the in-use elements that report themselves available and
 * decommissions them. The pooler and its routine share _timer, and the collected elements wait in
 * _cache, which removal from a pool also has to keep free of destroyed elements.
 */
#include "game/framework/AutoPooler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reactive/Dispatcher.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/SceneExt.h"

namespace game {

AutoPooler::AutoPooler(engine::GameObject& owner, const engine::Prefab* audioObjectTemplate)
    : GenericPooler(owner), AudioObjectTemplate(audioObjectTemplate) {}

// Called from the base's Awake. It does not call the base version, so only this registration takes
// place.
void AutoPooler::AfterCreated() {
    PoolingExt::UseForExtensions(*this);
}

void AutoPooler::Start() {
    Bind(engine::Dispatcher::StartRoutine(engine::Phase::Fixed, Sweep(engine::Ref<AutoPooler>(this))));
}

engine::Routine AutoPooler::Sweep(engine::Ref<AutoPooler> self) {
    for (;;) {
        // Resolved afresh after every wait, because the pooler can be destroyed while the routine
        // is suspended; a raw pointer kept across co_await could dangle.
        AutoPooler* pooler = self.Get();
        if (!pooler || !pooler->isActiveAndEnabled()) co_return;
        pooler->_timer += engine::Time::fixedDeltaTime;
        if (pooler->_timer >= pooler->MoveBackToPoolEachX) {
            pooler->CheckAndReturn();
            // Restarts from zero instead of subtracting the interval, so any overshoot is dropped
            // and two sweeps are never closer than the interval.
            pooler->_timer = 0;
        }
        co_await engine::NextInvocation{};
    }
}

// SceneInstantiate calls this for copies made on demand. Prewarmed copies do not pass here;
// InitializeObjects sets their flag from its autoPool argument.
void AutoPooler::OnSceneInstantiatePostProcess(IGenericPoolElement& element) {
    element.SetUsesAutoPool(true);
}

void AutoPooler::RemoveFromPool(IGenericPoolElement& element) {
    GenericPooler::RemoveFromPool(element);
    // A destroyed element must not be decommissioned by the next sweep.
    if (!_cache.empty()) _cache.erase(std::remove(_cache.begin(), _cache.end(), &element), _cache.end());
}

void AutoPooler::CheckAndReturn() {
    try {
        // Collect first: each Decommission gives its element back and so changes an in-use set.
        for (auto& [key, pool] : PoolerLibrary)
            for (IGenericPoolElement* element : pool->InUseElements)
                if (element->IsAvailable()) _cache.push_back(element);
        // By index: a Decommission that destroys its element shortens _cache (RemoveFromPool).
        for (std::size_t i = 0; i < _cache.size(); ++i) _cache[i]->Decommission();
        _cache.clear();
    } catch (const std::exception& e) {
        // Caught here so that a throwing element does not end the Sweep routine; the next interval
        // sweeps again.
        engine::Log::Error(SceneExt::ComponentName(*this) + " Internal object error thrown: " + e.what());
    } catch (...) {
        engine::Log::Error(SceneExt::ComponentName(*this) +
                           " Internal object error thrown: unknown exception");
    }
}

} // namespace game
