#pragma once
// The generic pooler plus a sweep: every MoveBackToPoolEachX seconds of fixed steps it decommissions
// the handed-out elements that report IsAvailable (their effect has ended), so fire-and-forget users
// need not give them back. The sweep runs on the dispatcher's fixed phase from Start, and ends for
// good once the pooler is gone, disabled or inactive.
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/reactive/Routine.h"
#include "game/framework/GenericPooler.h"

namespace game {

class AutoPooler : public GenericPooler {
public:
    explicit AutoPooler(engine::GameObject& owner, const engine::Prefab* audioObjectTemplate = nullptr);

    // Registers this pooler as PoolingExt's auto pooler (and not as the generic one).
    void AfterCreated() override;
    void Start() override;
    // Elements made here belong to the auto pooler.
    void OnSceneInstantiatePostProcess(IGenericPoolElement& element) override;
    // Also forgets the element in a sweep cache left over by a failed sweep.
    void RemoveFromPool(IGenericPoolElement& element) override;

    // Decommissions every handed-out element that reports IsAvailable. An exception is logged and
    // stops the sweep; what it had collected stays in _cache until the next completed sweep.
    void CheckAndReturn();

    // The pooled audio player that the sound system takes from this pooler.
    engine::Ref<const engine::Prefab> AudioObjectTemplate;
    float MoveBackToPoolEachX = 5;

private:
    static engine::Routine Sweep(engine::Ref<AutoPooler> self);

    float _timer = 0;
    std::vector<IGenericPoolElement*> _cache;
};

} // namespace game
