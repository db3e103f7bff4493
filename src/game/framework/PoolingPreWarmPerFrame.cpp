/*
 * Fills pools gradually from a routine instead of in one go. Start records the wanted count per
 * template and launches Preload, which copies the authored list, lets the first frames pass and
 * then polls PoolingExt::ShouldPreloadOverTime. While that is set, each pass hands the waiting
 * entries to TryToPreload and erases those for which it returns true. The routine finishes when
 * the list is empty or the component is gone.
 */
#include "game/framework/PoolingPreWarmPerFrame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/reactive/Dispatcher.h"
#include "game/framework/PoolingExt.h"
#include "game/framework/SceneExt.h"

namespace game {

PoolingPreWarmPerFrame::PoolingPreWarmPerFrame(engine::GameObject& owner, std::vector<PoolData> cookObjects,
                                               int objectsPerFrame, int skipFirstFrames)
    : engine::Component(owner), _objectsPerFrame(objectsPerFrame), _skipFirstFrames(skipFirstFrames),
      _cookObjects(std::move(cookObjects)) {}

void PoolingPreWarmPerFrame::Start() {
    for (const PoolData& data : _cookObjects)
        if (data.Template) _quantityToSpawn[data.Template.Key()] = data.NumberOfObjects;
    Bind(engine::Dispatcher::StartRoutine(engine::Phase::Frame,
                                          Preload(engine::Ref<PoolingPreWarmPerFrame>(this))));
}

engine::Routine PoolingPreWarmPerFrame::Preload(engine::Ref<PoolingPreWarmPerFrame> self) {
    if (!self) co_return;
    self->_objectToPreload = self->_cookObjects;
    for (int i = 0, n = self->_skipFirstFrames; i < n; ++i) {
        co_await engine::NextInvocation{};
        // The component can be destroyed while the routine is suspended, so `self` is tested after
        // every wait before a member is touched.
        if (!self) co_return;
    }
    for (;;) {
        if (self->_objectToPreload.empty()) co_return;
        if (PoolingExt::ShouldPreloadOverTime) {
            // Last to first, one entry a frame, so removing the current entry never skips another.
            for (std::size_t i = self->_objectToPreload.size(); i-- > 0;) {
                if (i < self->_objectToPreload.size() && self->TryToPreload(self->_objectToPreload[i]))
                    self->_objectToPreload.erase(self->_objectToPreload.begin() +
                                                 static_cast<std::ptrdiff_t>(i));
                co_await engine::NextInvocation{};
                if (!self) co_return;
            }
        }
        // Without this wait the loop would spin forever while the flag is off. It also adds a
        // frame to each pass: three entries take four frames.
        co_await engine::NextInvocation{};
        if (!self) co_return;
    }
}

bool PoolingPreWarmPerFrame::TryToPreload(const PoolData& entry) {
    const engine::Prefab* poolTemplate = entry.Template.Get();
    GenericPooler* pooler = nullptr;
    switch (entry.PoolType) {
    case PoolType::AutoPooler:
        pooler = PoolingExt::AutoPooler();
        break;
    case PoolType::GenericPooler:
        pooler = PoolingExt::GenericPooler();
        break;
    // Checked before the template, so an entry of type None throws even when its template is
    // missing.
    case PoolType::None:
        throw std::invalid_argument("PoolingPreWarmPerFrame:: Pool type None for " +
                                    std::string(poolTemplate ? poolTemplate->name() : "a missing template"));
    }
    // A missing template or pooler can never be filled: let the entry go.
    if (!poolTemplate) return true;
    if (!pooler) {
        engine::Log::Error(SceneExt::ComponentName(*this) + "No pooler registered for " +
                           poolTemplate->name() + "; its entry is dropped");
        return true;
    }
    // Counted before anything is created, so the call that completes a pool still returns false.
    // With 25 wanted, 10 per frame and an empty pool, three passes add 10, 10 and 5, and the
    // fourth returns true.
    int have = pooler->GetTotalObjectCount(*poolTemplate);
    auto it = _quantityToSpawn.find(entry.Template.Key());
    int want = it == _quantityToSpawn.end() ? 0 : it->second;
    if (have < want)
        pooler->InitializeObjects(*poolTemplate, std::min(want - have, _objectsPerFrame), InitializeAtPos,
                                  entry.PoolType == PoolType::AutoPooler);
    return have >= want;
}

} // namespace game
