/*
 * Builds a behaviour tree from an asset and runs it on a countdown fed by the update loop, which
 * it joins when enabled and leaves when disabled or destroyed. Tasks find this object through
 * their context's owner and steer through the TurnTo overloads. Until SetTree succeeds, a tick
 * does nothing.
 */
#include "game/opponents/TreeTicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/harvester/HarvesterMachine.h"

namespace game {

TreeTicker* TreeTicker::Of(const engine::bt::TaskContext& context) {
    return context.owner.As<TreeTicker>();
}

void TreeTicker::SetTree(const engine::bt::TreeAsset& asset) {
    _harvester = GetComponent<HarvesterMachine>();
    // Dropped first, so after a failed Instantiate there is no tree, rather than the previous one
    // running on.
    _tree.reset();
    try {
        _tree.emplace(asset.Instantiate(this));
    } catch (const engine::bt::LoadError& e) {
        // The file was checked when it loaded; only a task's own set-up can get here.
        engine::Log::Errorf("TreeTicker:: ({}) {}", gameObject().name(), e.what());
        return;
    }
    if (auto* self = _tree->GetBlackboard().Find<engine::Ref<engine::GameObject>>(kSelfVariable))
        *self = &gameObject();
}

void TreeTicker::Tick() {
    if (_tree) _tree->Tick();
}

void TreeTicker::TurnTo(float course) {
    HarvesterMachine* harvester = _harvester.Get();
    if (!harvester) return;
    if (courseRequested) {
        // The callback hears of a course only while the harvester is running.
        if (harvester->IsRunning()) courseRequested(course);
        return;
    }
    harvester->TurnTo(course);
}

void TreeTicker::TurnTo(const engine::Vector3& direction) {
    HarvesterMachine* harvester = _harvester.Get();
    if (!harvester) return;
    if (!courseRequested) {
        harvester->TurnTo(direction);
        return;
    }
    const engine::Vector3 flat{direction.x, 0.0f, direction.z};
    // A direction with no horizontal part gives no angle to turn by, so the request is dropped.
    if (engine::math::SqrMagnitude(flat) < engine::math::Epsilon * engine::math::Epsilon) return;
    // The callback takes a course, so the signed angle from the present heading is added to the
    // present course: at 90, a direction 30 degrees further round asks for 120. The sum is not
    // wrapped.
    TurnTo(harvester->CurrentDirection() +
           engine::math::SignedAngle(harvester->Forward(), flat, engine::math::Up));
}

void TreeTicker::OnEnable() {
    UpdateSystem::StartUpdate(this);
}

void TreeTicker::OnDisable() {
    UpdateSystem::StopUpdate(this);
}

void TreeTicker::OnDestroy() {
    UpdateSystem::StopUpdate(this);
}

void TreeTicker::OnSystemUpdate(float deltaTime) {
    _tickTimer -= deltaTime;
    if (_tickTimer > 0.0f) return;
    Tick();
    // Counts from now, so time lost to a late tick is not made up. With 0.1 and 0.02 the next wait
    // is about 0.08 to 0.12 s.
    _tickTimer = _tickEach + engine::Random::Range(-_extraRndValue, _extraRndValue);
}

} // namespace game
