/*
 * Reports a collider's life and changes to the PhysicsWorld, which owns the slots and grid entries
 * noted in the collider. Setters store the new value first and then call Changed, so the world
 * rebuilds from current data.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // A disabled collider may still hold a grid entry, so the slot alone does not tell whether the
    // world knows it. The Alive test covers colliders that outlast the world.
    if ((_slot != kNoSlot || _gridEntry >= 0 || _moverEntry >= 0) && PhysicsWorld::Alive())
        PhysicsWorld::Get().ColliderDestroyed(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Get().ColliderDisabled(*this);
}

void Collider::Changed() {
    // Before it is first enabled a collider has neither, so setting up its shape costs no rebuild.
    if (_slot != kNoSlot || _gridEntry >= 0) PhysicsWorld::Get().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not trigger a rebuild.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    Changed();
}

void Collider::SetStaticGrid(bool onGrid) {
    if (_staticGrid == onGrid) return;
    _staticGrid = onGrid;
    Changed();
}

void Collider::SetMovingGrid(bool onGrid) {
    if (_movingGrid == onGrid) return;
    _movingGrid = onGrid;
    Changed();
}

void Collider::RefreshPlacement() {
    if (_staticGrid) Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The world answers with the body it last resolved; without a world, the parents are searched
    // directly.
    if (PhysicsWorld::Alive()) return PhysicsWorld::Get().AttachedBody(*this);
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    Aabb box = ShapeAabb(MakeWorldShape(*this, ComputeShapePose(*this)));
    Bounds b;
    b.SetMinMax(box.min, box.max);
    return b;
}

void BoxCollider::SetCenter(const Vector3& c) {
    _center = c;
    Changed();
}

void BoxCollider::SetSize(const Vector3& s) {
    _size = s;
    Changed();
}

void SphereCollider::SetCenter(const Vector3& c) {
    _center = c;
    Changed();
}

void SphereCollider::SetRadius(float r) {
    _radius = r;
    Changed();
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    _center = c;
    Changed();
}

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    Changed();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    // A bad axis is logged and the old direction stays in force.
    if (axis < 0 || axis > 2) {
        Log::Errorf("CapsuleCollider:: direction {} on '{}' is not an axis; use 0 (X), 1 (Y) or 2 (Z)", axis,
                    gameObject().name());
        return;
    }
    _direction = axis;
    Changed();
}

} // namespace engine
