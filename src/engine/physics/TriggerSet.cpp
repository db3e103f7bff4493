// The world's side of trigger sets: their shapes hold slots, grid entries and pairs as grid
// colliders do (see Physics.h).
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
WorldShape SphereAt(const Vector3& center, float radius) {
    WorldShape w;
    w.type = ColliderShape::Sphere;
    w.center = center;
    w.radius = radius;
    return w;
}
} // namespace

// A new shape is out of play with no grid entry yet: putting it in play takes its slot and entry.
void PhysicsWorld::ShapeAdded(TriggerSet& set, std::uint32_t shape) {
    ShapeInPlay(set, shape, true);
}

void PhysicsWorld::ShapeInPlay(TriggerSet& set, std::uint32_t shape, bool inPlay) {
    TriggerSet::Shape& sh = set._shapes[shape];
    if (inPlay) {
        if (sh.slot != Collider::kNoSlot) return;
        const std::uint32_t s = TakeSlot();
        _slots[s] = {nullptr, &set, shape};
        sh.slot = s;
        if (sh.gridEntry >= 0) {
            _grid.Reactivate(sh.gridEntry, s);
        } else {
            const TriggerSet::Sphere& sphere = set._spheres[shape];
            sh.gridEntry = _grid.Add(set, shape, SphereAt(sphere.center, sphere.radius), s);
        }
        return;
    }
    if (sh.slot == Collider::kNoSlot) return;
    // As a grid collider switched off: its entry stays, flagged out of play.
    const std::uint32_t slot = sh.slot;
    const std::size_t start = _ending.size();
    EndSlotPairs(slot);
    if (sh.gridEntry >= 0) _grid.Deactivate(sh.gridEntry);
    ReleaseSlot(slot);
    sh.slot = Collider::kNoSlot;
    Side leaving;
    leaving.set = &set;
    leaving.shape = shape;
    TellEnding(start, leaving);
}

void PhysicsWorld::SetDestroyed(TriggerSet& set) {
    for (auto& sh : set._shapes) {
        if (sh.slot != Collider::kNoSlot) {
            for (std::uint32_t i; (i = _pairs.FirstOf(sh.slot)) != PairTable::kNone;) DropPair(i);
            ReleaseSlot(sh.slot);
            sh.slot = Collider::kNoSlot;
        }
        if (sh.gridEntry >= 0) {
            _grid.Kill(sh.gridEntry);
            sh.gridEntry = -1;
        }
    }
    // Nothing may speak for the set any more.
    auto scrub = [&set](Side& side) {
        if (side.set == &set) side = Side{};
    };
    for (Event& e : _events) {
        scrub(e.ca);
        scrub(e.cb);
    }
    for (auto* exits : {&_selfExits, &_selfExitsNow})
        for (SelfExit& e : *exits) scrub(e.other);
    for (Side& side : _ending) scrub(side);
}

TriggerSet::~TriggerSet() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Get().SetDestroyed(*this);
}

std::uint32_t TriggerSet::AddSphere(const Vector3& center, float radius) {
    const auto shape = static_cast<std::uint32_t>(_shapes.size());
    _shapes.emplace_back();
    _spheres.push_back({center, radius});
    PhysicsWorld::Get().ShapeAdded(*this, shape);
    return shape;
}

void TriggerSet::SetInPlay(std::uint32_t shape, bool inPlay) {
    if (shape >= _shapes.size() || InPlay(shape) == inPlay) return;
    PhysicsWorld::Get().ShapeInPlay(*this, shape, inPlay);
}

} // namespace engine
