/*
 * Reads and drives a physics body that may or may not have a Bullet counterpart at the moment;
 * _proxy tells which. Getters answer from Bullet while a proxy exists and otherwise from the
 * stored velocities or the transform. Setters store the value first and pass it on only if there
 * is a proxy, with PhysicsWorld taking mass, kinematic, gravity and teleport changes. The force
 * methods act on Bullet's body directly and do nothing without a proxy or on a kinematic body.
 */
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
} // namespace

Rigidbody::~Rigidbody() {
    --gameObject()._bodyCount;
    // Alive() is asked before Get() because a body can be destroyed after the world; without a
    // proxy there is nothing to withdraw.
    if (_proxy && PhysicsWorld::Alive()) PhysicsWorld::Get().BodyDisabled(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld::Alive()) PhysicsWorld::Get().BodyDisabled(*this);
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison refuses NaN along with zero and negative values; the old mass then
    // stays.
    if (!(mass > 0)) {
        Log::Errorf("Rigidbody:: mass {} on '{}' must be positive; make the body kinematic to pin it", mass,
                    gameObject().name());
        return;
    }
    _mass = mass;
    if (_proxy) PhysicsWorld::Get().BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    if (_proxy) PhysicsWorld::Get().BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    if (_proxy) PhysicsWorld::Get().BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return _proxy ? FromBt(_proxy->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored even when Bullet is not told, as for a kinematic body; velocity() reads this field
    // only while there is no proxy.
    _velocity = v;
    if (_proxy && !_kinematic) {
        _proxy->body->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so it is woken explicitly.
        _proxy->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return _proxy ? FromBt(_proxy->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _angularVelocity = w;
    if (_proxy && !_kinematic) {
        _proxy->body->setAngularVelocity(ToBt(w));
        _proxy->body->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    return _proxy ? FromBt(_proxy->body->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::SetPosition(const Vector3& p) {
    // TeleportBody is handed the body but not p, so the transform has to hold the new position
    // first.
    transform().SetPosition(p);
    if (_proxy) PhysicsWorld::Get().TeleportBody(*this);
}

Quaternion Rigidbody::rotation() const {
    if (!_proxy) return transform().rotation();
    btQuaternion q = _proxy->body->getWorldTransform().getRotation();
    // The scalar part goes first here, unlike Bullet's own x, y, z, w constructor order.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    if (_proxy) PhysicsWorld::Get().TeleportBody(*this);
}

// Only records the target and raises its flag; nothing moves here, and a second call replaces the
// first target.
void Rigidbody::MovePosition(const Vector3& p) {
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    _moveRotation = q;
    _hasMoveRotation = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!_proxy || _kinematic) return;
    btRigidBody& b = *_proxy->body;
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so scaling by it first cancels out: 3 on a mass of 2
        // becomes force 6, which accelerates by 3 again.
        b.applyCentralForce(ToBt(force * _mass));
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
        break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
    if (!_proxy || _kinematic) return;
    btRigidBody& b = *_proxy->body;
    // Bullet takes the point of application as an offset from the centre of mass, in world axes.
    btVector3 rel = ToBt(at) - b.getWorldTransform().getOrigin();
    switch (mode) {
    case ForceMode::Force:
        b.applyForce(ToBt(force), rel);
        break;
    case ForceMode::Acceleration:
        b.applyForce(ToBt(force * _mass), rel);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(ToBt(force), rel);
        break;
    case ForceMode::VelocityChange:
        b.applyImpulse(ToBt(force * _mass), rel);
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!_proxy || _kinematic) return;
    btRigidBody& b = *_proxy->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t);
        break;
    case ForceMode::Acceleration: {
        // Torque = I * alpha, with the inertia tensor turned into world space.
        const btMatrix3x3& r = b.getWorldTransform().getBasis();
        // A rotation's transpose is its inverse, so this turns t into the body's frame, where the
        // inertia is diagonal and multiplies per component.
        btVector3 local = r.transpose() * t;
        b.applyTorque(r * (local * b.getLocalInertia()));
        break;
    }
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!_proxy || _kinematic) return;
    btRigidBody& b = *_proxy->body;
    Vector3 com = FromBt(b.getWorldTransform().getOrigin());
    Vector3 closest = com;
    if (!_proxy->parts.empty()) {
        btVector3 lo, hi;
        b.getAabb(lo, hi);
        // A blast centre inside the bounds clamps to itself, giving distance 0 and full strength.
        closest = glm::clamp(position, FromBt(lo), FromBt(hi));
    }
    float falloff = 1.0f;
    // A radius of zero or less means no range limit and no falloff. With radius 10, a distance of
    // 4 leaves 0.6 of the force.
    if (radius > 0) {
        float distance = math::Distance(closest, position);
        if (distance > radius) return;
        falloff = 1.0f - distance / radius;
    }
    // Lowering the apparent source tilts the push upwards without changing the falloff, which is
    // already computed.
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 dir = math::Normalized(com - from);
    if (dir == Vector3(0)) dir = math::Up;
    AddForceAtPosition(dir * (force * falloff), closest, mode);
}

bool Rigidbody::IsSleeping() const {
    return _proxy && _proxy->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (_proxy) _proxy->body->activate(true);
}

} // namespace engine
