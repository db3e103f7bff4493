// [SECTION] index: Helpers, World, Backends, Placement, Contacts, Events, Queries
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/core/RecyclingHeap.h"
#include "engine/loop/FrameLoop.h"

namespace engine {

// [SECTION] Helpers
namespace {

// Registered when the program starts, so the world is never made (nor a system added) mid-frame.
[[maybe_unused]] const int g_fixedSystem = FrameLoop::AddSystem(Stage::Fixed, [](float dt) {
    if (Physics::autoSimulation && PhysicsWorld::Alive()) PhysicsWorld::Get().Simulate(dt);
});

// Statics pair only with things that move; a body with no solid collider pairs with nothing.
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

std::unique_ptr<btCollisionShape> MakeShape(ColliderShape type, const ShapePose& p) {
    switch (type) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(p.halfExtents));
        // Bullet keeps the margin inside the box but rounds the edges by it against round shapes, so a
        // thin one keeps triggers true to the box (the grid's test is exact).
        float thinnest = std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
        box->setMargin(std::min(0.002f, std::max(thinnest * 0.5f, 1e-5f)));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(p.radius, 1e-4f));
    case ColliderShape::Capsule: {
        float r = std::max(p.radius, 1e-4f), h = 2.0f * p.halfSegment;
        if (p.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (p.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

// Bullet allocates and frees small blocks all through a step: a new pair's collision algorithm, a
// broadphase proxy, a tree node, a shape rebuilt for a new scale. They go to the recycling heap.
// Must run before Bullet allocates anything.
void InstallBulletHeap() {
    static const bool installed = [] {
        recycling_heap::Prime(); // the first arrays of a busy step come from slabs already held
        btAlignedAllocSetCustom(recycling_heap::Allocate, recycling_heap::Free);
        return true;
    }();
    (void)installed;
}

// A part's placement in its body's frame (the body's object origin, unscaled).
btTransform PartPose(const BodyProxy& b, const ShapePose& pose) {
    const Transform& t = b.rigidbody->transform();
    Quaternion inv = glm::inverse(t.rotation());
    return ToBt(inv * (pose.position - t.position()), inv * pose.rotation);
}

bool Near(const btTransform& a, const btTransform& b) {
    constexpr btScalar tol = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > tol * tol) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < tol;
}

// The nearest Rigidbody on the collider's object or above it; objects without one are passed
// over on their count alone (most of a field: crops, tiles, groups).
Rigidbody* BodyInParents(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().bodyCount() > 0)
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool SamePlace(const ShapePose& a, const ShapePose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

} // namespace

// Bullet's group test, then the layer matrix for pairs of colliders of their own.
struct LayerFilter final : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return !world.LayersKeepApart(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

ColliderProxy::ColliderProxy() : ProxyTag{kCollider} {}
ColliderProxy::~ColliderProxy() = default;
BodyProxy::BodyProxy() : ProxyTag{kBody} {}
BodyProxy::~BodyProxy() = default;
bool BodyProxy::InWorld() const {
    return body->getBroadphaseHandle() != nullptr; // Bullet's world gives one on adding, takes it on removal
}

// [SECTION] World

PhysicsWorld& PhysicsWorld::Make() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    InstallBulletHeap();
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);

    // Harvesters and trucks move a box-length every few steps: boxes stretched one half-size ahead
    // along the motion, and pairs found once per step rather than on every box update, keep the
    // broadphase off the profile (the full-match bench went from about 65x to 80x real time).
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    broadphase->m_prediction = 1.0f;
    _broadphase = std::move(broadphase);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    // Only moving objects need their boxes refreshed every step; the rest are refreshed when moved.
    _world->setForceUpdateAllAabbs(false);
    // Pairs of colliders whose layers ignore each other (the trucks of one chain) never enter
    // Bullet's pair cache. The broadphase asks again every step for boxes that overlap and have no
    // pair (triggers never sleep), so lifting an ignore or changing a layer needs nothing more;
    // a pair kept from before a change is turned away by Consider.
    _layerFilter = std::make_unique<LayerFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_layerFilter.get());
    _gravity = Physics::gravity;
    _world->setGravity(ToBt(_gravity));
    // Loose things (sheaves, wreck parts) only tumble and settle: half Bullet's default solver
    // iterations look the same and cost half.
    _world->getSolverInfo().m_numIterations = 5;
    _placeholder = std::make_unique<btSphereShape>(0.01f);
    _events.reserve(256);
    _ending.reserve(64);
    _selfExits.reserve(64);
    _selfExitsNow.reserve(64);
    _scratch.reserve(64);
    _triggerPairs.reserve(4096);
    // A match's moving colliders and bodies (harvesters, trucks, sheaves) fit without regrowth.
    _proxies.Reserve(4096);
    _bodies.Reserve(1024);
    _pendingHome.Reserve(1024);
    _moverColliders.Reserve(2048);
    _movers.Reserve(2048);
    _bodyTriggerColliders.Reserve(512);
    _bodyTriggers.Reserve(512);
    _pairs.Reserve(8192, 8192);
    _grid.AllowLoose(true); // built once, queried by every body at every step
    g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    g_gone = true;
    // Anything still here belongs to objects that outlive the program's statics; let the OS have it.
    for (ColliderProxy* p : _proxies) {
        if (p->object) _world->removeCollisionObject(p->object.get());
        p->collider->_proxy = nullptr;
        delete p;
    }
    for (BodyProxy* b : _bodies) {
        RemoveBody(*b);
        b->rigidbody->_proxy = nullptr;
        delete b;
    }
}

Physics::Stats PhysicsWorld::Stats() const {
    Physics::Stats s;
    s.bulletObjects = _world->getNumCollisionObjects();
    s.gridColliders = static_cast<int>(_grid.LiveCount());
    s.gridListsOnce = _grid.QueriesLoose();
    s.movingGridColliders = static_cast<int>(_moverColliders.Size());
    s.bodies = static_cast<int>(_bodies.Size());
    s.pairs = static_cast<int>(_pairs.Size());
    return s;
}

void PhysicsWorld::Reset() {
    if (_liveSlots > 0 || !_bodies.Empty())
        Log::Errorf("Physics:: Reset with {} colliders and {} bodies still live; destroy their scenes first",
                    _liveSlots, _bodies.Size());
    _pairs.Clear();
    _events.clear();
    _ending.clear();
    _selfExits.clear();
    _selfExitsNow.clear();
    for (auto& row : _ignore) row = 0;
    _ignoreAny = false;
    Physics::gravity = {0.0f, -9.81f, 0.0f};
    Physics::queriesHitTriggers = true;
    Physics::autoSyncTransforms = false;
    Physics::autoSimulation = true;
    if (_liveSlots == 0) {
        _grid.Clear();
        _movers.Clear();
        _bodyTriggers.Clear();
        for (Collider* c : _moverColliders) c->_inMovers = false;
        _moverColliders.Clear();
    }
}

void PhysicsWorld::IgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Errorf("Physics:: IgnoreLayerCollision({}, {}): layers run from 0 to 31", a, b);
        return;
    }
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ignore) {
        _ignore[ua] |= 1u << b;
        _ignore[ub] |= 1u << a;
    } else {
        _ignore[ua] &= ~(1u << b);
        _ignore[ub] &= ~(1u << a);
    }
    _ignoreAny = false;
    for (auto row : _ignore) _ignoreAny |= row != 0;
}

bool PhysicsWorld::LayersKeepApart(const btCollisionObject& a, const btCollisionObject& b) const {
    if (!_ignoreAny) return false;
    auto* ta = static_cast<const ProxyTag*>(a.getUserPointer());
    auto* tb = static_cast<const ProxyTag*>(b.getUserPointer());
    if (!ta || !tb || ta->kind != ProxyTag::kCollider || tb->kind != ProxyTag::kCollider) return false;
    return LayersIgnored(static_cast<const ColliderProxy*>(ta)->collider->gameObject().layer(),
                         static_cast<const ColliderProxy*>(tb)->collider->gameObject().layer());
}

bool PhysicsWorld::LayersIgnored(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (_ignore[static_cast<std::size_t>(a)] >> b) & 1u;
}

// [SECTION] Backends

std::uint32_t PhysicsWorld::TakeSlot() {
    std::uint32_t s;
    if (!_freeSlots.empty()) {
        s = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        s = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // Every slot may come back free: keep room for all of them, so removing never allocates.
        if (_freeSlots.capacity() < _slots.capacity()) _freeSlots.reserve(_slots.capacity());
    }
    ++_liveSlots;
    return s;
}

void PhysicsWorld::ReleaseSlot(std::uint32_t slot) {
    _slots[slot] = {};
    _freeSlots.push_back(slot);
    --_liveSlots;
}

void PhysicsWorld::ColliderEnabled(Collider& c) {
    if (c._slot != Collider::kNoSlot) return;
    const std::uint32_t s = TakeSlot();
    _slots[s] = {&c};
    c._slot = s;
    Place(c);
}

void PhysicsWorld::ColliderDisabled(Collider& c) {
    if (c._slot == Collider::kNoSlot) return;
    EndPairs(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c._gridEntry >= 0 && !c._staticGrid) {
        _grid.Kill(c._gridEntry);
        c._gridEntry = -1;
    }
    if (c._slot == Collider::kNoSlot) return;
    Unplace(c);
    Place(c);
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    if (c._slot != Collider::kNoSlot) {
        // Not disabled first (the object was never torn down): drop its pairs without callbacks.
        for (std::uint32_t i; (i = _pairs.FirstOf(c._slot)) != PairTable::kNone;) DropPair(i);
        Unplace(c);
        ReleaseSlot(c._slot);
        c._slot = Collider::kNoSlot;
    }
    if (c._gridEntry >= 0) {
        _grid.Kill(c._gridEntry);
        c._gridEntry = -1;
    }
    DropMover(c);
}

void PhysicsWorld::DropMover(Collider& c) {
    // The flag spares the set a probe for every collider that is not a mover.
    if (c._inMovers) {
        _moverColliders.Erase(&c);
        c._inMovers = false;
    }
    if (c._moverEntry >= 0) {
        _movers.Kill(c._moverEntry);
        c._moverEntry = -1;
    }
}

void PhysicsWorld::Place(Collider& c) {
    // On the moving grid from the next sync; under a body it belongs to Bullet with the body.
    if (c._movingGrid && !c._staticGrid && !BodyInParents(c)) {
        _moverColliders.Insert(&c);
        c._inMovers = true;
        return;
    }
    if (c._staticGrid) {
        if (Rigidbody* rb = BodyInParents(c)) {
            Log::Errorf("Physics:: '{}' is on the static grid but has the Rigidbody of '{}'; grid colliders "
                        "never move, so call SetStaticGrid(false) or remove the body",
                        c.gameObject().name(), rb->gameObject().name());
            if (c._gridEntry >= 0) { // it goes to Bullet with its body: no grid entry may speak for it
                _grid.Kill(c._gridEntry);
                c._gridEntry = -1;
            }
        } else {
            WorldShape s = MakeWorldShape(c, ComputeShapePose(c));
            if (c._gridEntry >= 0 && !_grid.Update(c._gridEntry, s, c._isTrigger)) {
                _grid.Kill(c._gridEntry);
                c._gridEntry = -1;
            }
            if (c._gridEntry < 0) c._gridEntry = _grid.Add(c, s, c._isTrigger);
            return;
        }
    }
    // Homed at the next step or query, once every body enabled alongside it exists.
    PendHome(c);
}

void PhysicsWorld::PendHome(Collider& c) {
    _pendingHome.Insert(&c);
    c._pendingHome = true;
}

void PhysicsWorld::Unplace(Collider& c) {
    if (c._gridEntry >= 0) _grid.Deactivate(c._gridEntry);
    // Off the moving grid at once: it is built afresh at the next sync, without this one.
    DropMover(c);
    if (c._proxy) DestroyProxy(c._proxy);
    if (c._pendingHome) {
        _pendingHome.Erase(&c);
        c._pendingHome = false;
    }
}

BodyProxy* PhysicsWorld::ResolveBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (t->gameObject().bodyCount() == 0) continue;
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_proxy) return rb->_proxy;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::AttachedBodyWithoutProxy(const Collider& c) const {
    // The grid admits no bodies; its colliders keep their entry while switched off, so the exits
    // they hear then need no search up the hierarchy either.
    if (c._gridEntry >= 0) return nullptr;
    return BodyInParents(c);
}

void PhysicsWorld::Home(Collider& c) {
    auto* p = new ColliderProxy;
    p->collider = &c;
    p->body = ResolveBody(c);
    p->pose = ComputeShapePose(c);
    p->scale = c.transform().lossyScale();
    p->world = MakeWorldShape(c, p->pose);
    c._proxy = p;
    _proxies.Insert(p);
    if (p->body)
        p->body->attached.push_back(p);
    else
        _staticProxies.push_back(p);
    if (p->body && c._isTrigger) {
        // A trigger moves with its body but takes no part in its dynamics: the body-trigger grid
        // finds it for the other bodies (and rays), and it looks for them there (see Detect).
        // Harvesters are nothing but such triggers, so Bullet steps only what tumbles.
        p->onBodyGrid = true;
        _bodyTriggerColliders.Insert(&c);
        return;
    }
    p->shape = MakeShape(c._shape, p->pose);
    if (p->body) _movingLayers |= Layers::Mask(c.layer());
    if (p->body && !c._isTrigger) {
        p->body->parts.push_back(p);
        RebuildBodyShape(*p->body);
        return;
    }
    p->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p->object;
    o.setCollisionShape(p->shape.get());
    o.setUserPointer(static_cast<ProxyTag*>(p));
    o.setWorldTransform(ToBt(p->pose.position, p->pose.rotation));
    int flags = p->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers keep reporting while everything around them sleeps.
    if (p->body || c._isTrigger) o.setActivationState(DISABLE_DEACTIVATION);
    _world->addCollisionObject(&o, p->body ? kMovingGroup : kStaticGroup,
                               p->body ? kMovingMask : kStaticMask);
}

void PhysicsWorld::DestroyProxy(ColliderProxy* p) {
    if (p->object) _world->removeCollisionObject(p->object.get());
    if (p->onBodyGrid) {
        _bodyTriggerColliders.Erase(p->collider);
        if (p->collider->_bodyTriggerEntry >= 0) {
            _bodyTriggers.Kill(p->collider->_bodyTriggerEntry);
            p->collider->_bodyTriggerEntry = -1;
        }
    }
    if (BodyProxy* b = p->body) {
        b->attached.erase(std::find(b->attached.begin(), b->attached.end(), p));
        if (!p->object && !p->onBodyGrid) {
            b->parts.erase(std::find(b->parts.begin(), b->parts.end(), p));
            if (!b->dying) RebuildBodyShape(*b);
        }
    }
    _proxies.Erase(p);
    if (!p->body) std::erase(_staticProxies, p);
    p->collider->_proxy = nullptr;
    delete p;
}

void PhysicsWorld::BodyEnabled(Rigidbody& rb) {
    if (rb._proxy) return;
    auto* b = new BodyProxy;
    b->rigidbody = &rb;
    b->compound = std::make_unique<btCompoundShape>(true);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, _placeholder.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<ProxyTag*>(b));
    const Transform& t = rb.transform();
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
    b->body->setWorldTransform(ToBt(b->writtenPosition, b->writtenRotation));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    rb._proxy = b;
    ApplyBodyState(*b);
    if (!rb._kinematic) {
        b->body->setLinearVelocity(ToBt(rb._velocity));
        b->body->setAngularVelocity(ToBt(rb._angularVelocity));
    }
    AddBody(*b);
    _bodies.Insert(b);
    _attachDirty = true;
}

void PhysicsWorld::BodyDisabled(Rigidbody& rb) {
    BodyProxy* b = rb._proxy;
    if (!b) return;
    rb._velocity = FromBt(b->body->getLinearVelocity());
    rb._angularVelocity = FromBt(b->body->getAngularVelocity());
    b->dying = true;
    // Its colliders go static (or to a body further up) at the next step.
    while (!b->attached.empty()) {
        Collider* c = b->attached.back()->collider;
        DestroyProxy(b->attached.back());
        PendHome(*c);
    }
    RemoveBody(*b);
    _bodies.Erase(b);
    rb._proxy = nullptr;
    delete b;
    _attachDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb._proxy) return;
    RemoveBody(*rb._proxy);
    ApplyBodyState(*rb._proxy);
    AddBody(*rb._proxy);
}

void PhysicsWorld::AddBody(BodyProxy& b) {
    bool solid = !b.parts.empty();
    // A kinematic frame for triggers alone (a harvester) meets nothing in Bullet and is moved only
    // by its Transform: Bullet need not step it.
    if (!solid && b.rigidbody->_kinematic) return;
    _world->addRigidBody(b.body.get(), solid ? kMovingGroup : 0, solid ? kMovingMask : 0);
}

void PhysicsWorld::RemoveBody(BodyProxy& b) {
    if (b.InWorld()) _world->removeRigidBody(b.body.get());
}

void PhysicsWorld::RebuildBodyShape(BodyProxy& b) {
    RemoveBody(b);
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderProxy* part = b.parts[i];
        part->part = static_cast<int>(i);
        compound.addChildShape(PartPose(b, part->pose), part->shape.get());
    }
    // One solid part at the body's origin (a sheaf, a wreck part) is met by Bullet directly: a
    // compound of one costs a compound pass over every contact. The compound still records the part.
    btCollisionShape* shape = _placeholder.get();
    if (b.parts.size() == 1 && Near(compound.getChildTransform(0), btTransform::getIdentity()))
        shape = b.parts[0]->shape.get();
    else if (!b.parts.empty())
        shape = &compound;
    b.body->setCollisionShape(shape);
    ApplyBodyState(b);
    AddBody(b);
}

// Mass, inertia, kinematic flag and gravity from the component (the body is out of the world).
void PhysicsWorld::ApplyBodyState(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb._kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        float mass = std::max(rb._mass, 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass); // a half-metre ball when shapeless
        if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    if (rb._useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    BodyProxy* b = rb._proxy;
    if (!b) return;
    const Transform& t = rb.transform();
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
    // A jump, not a sweep: no velocity comes of it, even for a kinematic body.
    btTransform pose = ToBt(b->writtenPosition, b->writtenRotation);
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->activate(true);
    if (b->InWorld()) _world->updateSingleAabb(b->body.get());
}

// [SECTION] Placement

void PhysicsWorld::Flush(bool reresolve) {
    if (_attachDirty || reresolve) {
        _attachDirty = false;
        _scratch.clear();
        for (ColliderProxy* p : _proxies)
            if (ResolveBody(*p->collider) != p->body) _scratch.push_back(p->collider);
        // A moving-grid collider that has come under a body goes to Bullet with it, and back again;
        // Place sends each where it now belongs.
        for (Collider* c : _moverColliders)
            if (BodyInParents(*c)) _scratch.push_back(c);
        for (Collider* c : _scratch) {
            Unplace(*c);
            if (c->_staticGrid)
                PendHome(*c); // its body error was told when it was first placed
            else
                Place(*c);
        }
    }
    if (!_pendingHome.Empty()) {
        _scratch.assign(_pendingHome.begin(), _pendingHome.end());
        _pendingHome.Clear();
        for (Collider* c : _scratch) {
            c->_pendingHome = false;
            Home(*c);
        }
    }
    _grid.RebuildIfNeeded();
}

// applyMoves: called by Simulate, right before a step.
void PhysicsWorld::Sync(bool applyMoves) {
    for (BodyProxy* b : _bodies) {
        Rigidbody& rb = *b->rigidbody;
        Transform& t = rb.transform();
        if (applyMoves && (rb._hasMovePosition || rb._hasMoveRotation)) {
            t.SetPositionAndRotation(rb._hasMovePosition ? rb._movePosition : t.position(),
                                     rb._hasMoveRotation ? rb._moveRotation : t.rotation());
            rb._hasMovePosition = rb._hasMoveRotation = false;
        }
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        if (p == b->writtenPosition && q == b->writtenRotation) continue;
        // Moved by its Transform: kinematic bodies sweep there (Bullet derives their velocity), dynamic
        // ones are teleported.
        b->writtenPosition = p;
        b->writtenRotation = q;
        btTransform pose = ToBt(p, q);
        b->body->setWorldTransform(pose);
        if (!rb._kinematic) {
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
        }
        if (b->InWorld() && (!applyMoves || !b->body->isActive())) _world->updateSingleAabb(b->body.get());
    }
    // The layers that Bullet's moving colliders are on now, for the rays that need none of them.
    std::uint32_t moving = 0, statics = 0;
    for (ColliderProxy* p : _proxies) {
        Collider& c = *p->collider;
        if (p->body && !p->onBodyGrid) moving |= Layers::Mask(c.layer());
        if (!p->body) statics |= Layers::Mask(c.layer());
        // A collider whose transform has not changed since it was last read has nothing new: a
        // body's colliders move only with a Transform (its own moves are written back to it), so a
        // settled sheaf or a parked harvester costs no pose either.
        const std::uint32_t version = c.transform().Version();
        if (version == p->placedVersion) continue;
        p->placedVersion = version;
        ShapePose pose = ComputeShapePose(c);
        p->world = MakeWorldShape(c, pose);
        if (p->onBodyGrid) { // all the grid needs
            p->pose = pose;
            continue;
        }
        Vector3 scale = c.transform().lossyScale();
        if (scale != p->scale) {
            // New dimensions: a new shape, and no cached contact state that knew the old one.
            p->scale = scale;
            p->pose = pose;
            p->rayShapeCurrent = false;
            std::unique_ptr<btCollisionShape> old = std::exchange(p->shape, MakeShape(c._shape, pose));
            if (p->object) {
                p->object->setCollisionShape(p->shape.get());
                p->object->setWorldTransform(ToBt(pose.position, pose.rotation));
                _world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    p->object->getBroadphaseHandle(), _dispatcher.get());
                _world->updateSingleAabb(p->object.get());
            } else {
                RebuildBodyShape(*p->body);
            }
            continue;
        }
        if (p->object) {
            if (SamePlace(pose, p->pose)) continue;
            p->pose = pose;
            p->rayShapeCurrent = false;
            p->object->setWorldTransform(ToBt(pose.position, pose.rotation));
            // Before a step, the step itself refreshes the boxes of everything awake.
            if (!applyMoves || !p->object->isActive()) _world->updateSingleAabb(p->object.get());
        } else {
            p->pose = pose;
            btTransform local = PartPose(*p->body, pose);
            if (!Near(local, p->body->compound->getChildTransform(p->part))) {
                p->body->compound->updateChildTransform(p->part, local, true);
                // A part met directly has moved off the body's origin: the compound takes over.
                if (p->body->body->getCollisionShape() != p->body->compound.get()) RebuildBodyShape(*p->body);
            }
        }
    }
    _movingLayers = moving;
    _staticLayers = statics;
    RebuildMovers();
    RebuildBodyTriggers();
}

namespace {
// A grid rebuilt at every sync from the colliders it holds now, each at shapeOf(collider).
template <class ShapeOf>
void RebuildGrid(StaticGrid& grid, const std::vector<Collider*>& colliders, std::int32_t Collider::*entry,
                 ShapeOf&& shapeOf) {
    if (colliders.empty() && grid.Empty()) return;
    if (grid.HoldsInOrder(colliders)) {
        // The same colliders as at the last step: each is rewritten where its entry stands.
        grid.BeginRefill();
        for (std::size_t i = 0; i < colliders.size(); ++i)
            grid.Refill(i, shapeOf(*colliders[i]), colliders[i]->isTrigger());
    } else {
        grid.Clear();
        for (Collider* c : colliders) c->*entry = grid.Add(*c, shapeOf(*c), c->isTrigger());
    }
    grid.RebuildIfNeeded();
}
} // namespace

void PhysicsWorld::RebuildBodyTriggers() {
    RebuildGrid(_bodyTriggers, _bodyTriggerColliders.Items(), &Collider::_bodyTriggerEntry,
                [](const Collider& c) -> const WorldShape& { return c._proxy->world; });
}

void PhysicsWorld::RebuildMovers() {
    RebuildGrid(_movers, _moverColliders.Items(), &Collider::_moverEntry,
                [](const Collider& c) { return MakeWorldShape(c, ComputeShapePose(c)); });
}

void PhysicsWorld::WriteBack() {
    for (BodyProxy* b : _bodies) {
        if (b->rigidbody->_kinematic || !b->body->isActive()) continue;
        Transform& t = b->rigidbody->transform();
        const btTransform& w = b->body->getWorldTransform();
        t.SetPositionAndRotation(FromBt(w.getOrigin()), glm::normalize(FromBt(w.getRotation())));
        b->writtenPosition = t.position();
        b->writtenRotation = t.rotation();
    }
}

void PhysicsWorld::SyncTransforms() {
    Flush(true);
    Sync(false);
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0)) return;
    Flush(false);
    Sync(true);
    if (Physics::gravity != _gravity) {
        _gravity = Physics::gravity;
        _world->setGravity(ToBt(_gravity));
    }
    _triggerPairs.clear();
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    Detect();
    BuildEvents();
    DeliverEvents();
}

// [SECTION] Contacts

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) {
        PhysicsWorld& world = Get();
        if (dispatcher.needsCollision(a, b)) world._triggerPairs.emplace_back(a, b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {
// The colliders on one side of a trigger pair: a collider's own object, or every solid part of a
// body. Fill it in place: `first` may point into it.
struct PairSide {
    ColliderProxy* one = nullptr;
    ColliderProxy* const* first = nullptr;
    std::size_t count = 0;
};
void Fill(PairSide& side, const btCollisionObject& o) {
    auto* tag = static_cast<const ProxyTag*>(o.getUserPointer());
    if (!tag) return;
    if (tag->kind == ProxyTag::kCollider) {
        side.one = const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(tag));
        side.first = &side.one;
        side.count = 1;
    } else {
        const auto* body = static_cast<const BodyProxy*>(tag);
        side.first = body->parts.data();
        side.count = body->parts.size();
    }
}
} // namespace

// Tested with the same exact shape test the grid uses.
void PhysicsWorld::DetectTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    PairSide sa, sb;
    Fill(sa, a);
    Fill(sb, b);
    for (std::size_t i = 0; i < sa.count; ++i)
        for (std::size_t j = 0; j < sb.count; ++j)
            if (ShapesOverlap(sa.first[i]->world, sb.first[j]->world))
                Consider(sa.first[i]->collider, sb.first[j]->collider);
}

void PhysicsWorld::Detect() {
    if (++_step == 0) _step = 1;
    for (const auto& [a, b] : _triggerPairs) DetectTriggerPair(*a, *b);
    DetectBodyTriggers();
    if (_grid.Empty() && _movers.Empty()) return;
    RefreshGridLayers();
    for (ColliderProxy* p : _proxies) {
        if (!p->body) continue;
        Collider& c = *p->collider;
        const bool trigger = c._isTrigger;
        const int layer = c.gameObject().layer();
        const std::uint32_t ignored = _ignoreAny && layer >= 0 && layer < 32 ? _ignore[layer] : 0u;
        const Aabb box = ShapeAabb(p->world);
        for (StaticGrid* grid : {&_grid, &_movers}) {
            // A truck passing over crops its layer ignores need not look at them.
            if (grid->Empty() || (grid->Layers() & ~ignored) == 0) continue;
            grid->Query(box, [&](std::int32_t index, const StaticGrid::Hot& h) {
                if (!trigger && !h.trigger) return;
                if (ignored & h.LayerBit()) return;
                if (grid->Overlaps(index, h, p->world)) TouchPair(c._slot, h.slot);
            });
        }
    }
}

namespace {
// Bullet's colliders of no body whose boxes meet a box.
struct StaticsInBox final : btBroadphaseAabbCallback {
    explicit StaticsInBox(std::vector<ColliderProxy*>& found) : out(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* tag =
            static_cast<ProxyTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (tag && tag->kind == ProxyTag::kCollider && !static_cast<ColliderProxy*>(tag)->body)
            out.push_back(static_cast<ColliderProxy*>(tag));
        return true;
    }
    std::vector<ColliderProxy*>& out;
};
} // namespace

// Before the grids of crops and trucks, as Bullet's pairs of the same bodies always were: a harvester
// that runs into another in the step it reaches a crop is wrecked before it gathers it.
void PhysicsWorld::DetectBodyTriggers() {
    if (_bodyTriggers.Empty()) return;
    for (ColliderProxy* p : _proxies) {
        if (!p->body) continue;
        Collider& c = *p->collider;
        const int layer = c.gameObject().layer();
        const std::uint32_t ignored = _ignoreAny && layer >= 0 && layer < 32 ? _ignore[layer] : 0u;
        const Aabb box = ShapeAabb(p->world);
        // A body's trigger against Bullet's colliders of no body (walls, when a layer lets it meet them).
        if (p->onBodyGrid && (_staticLayers & ~ignored)) {
            _staticsFound.clear();
            StaticsInBox statics(_staticsFound);
            _broadphase->aabbTest(ToBt(box.min), ToBt(box.max), statics);
            for (ColliderProxy* s : _staticsFound)
                if (!(ignored & Layers::Mask(s->collider->layer())) && ShapesOverlap(p->world, s->world))
                    TouchPair(c._slot, s->collider->_slot);
        }
        if ((_bodyTriggers.Layers() & ~ignored) == 0) continue;
        _bodyTriggers.Query(box, [&](std::int32_t index, const StaticGrid::Hot& h) {
            // Two triggers find each other both ways: the one in the lower slot keeps the pair.
            if (ignored & h.LayerBit() || (p->onBodyGrid && h.slot < c._slot)) return;
            if (_slots[h.slot].collider->_proxy->body == p->body) return; // one body's own colliders
            if (_bodyTriggers.Overlaps(index, h, p->world)) TouchPair(c._slot, h.slot);
        });
    }
}

void PhysicsWorld::RefreshGridLayers() {
    if (GameObject::LayerChanges() == _layerChangesSeen) return;
    _layerChangesSeen = GameObject::LayerChanges();
    _grid.RefreshLayers();
}

void PhysicsWorld::Consider(Collider* a, Collider* b) {
    if (!a || !b || a == b || (!a->_isTrigger && !b->_isTrigger)) return;
    if (a->_slot == Collider::kNoSlot || b->_slot == Collider::kNoSlot) return;
    BodyProxy* ba = a->_proxy ? a->_proxy->body : nullptr;
    BodyProxy* bb = b->_proxy ? b->_proxy->body : nullptr;
    if ((!ba && !bb) || ba == bb) return;
    if (_ignoreAny && LayersIgnored(a->gameObject().layer(), b->gameObject().layer())) return;
    TouchPair(a->_slot, b->_slot);
}

void PhysicsWorld::TouchPair(std::uint32_t a, std::uint32_t b) {
    _pairs.Touch(a, b, _step);
}

void PhysicsWorld::DropPair(std::size_t index) {
    _pairs.RemoveAt(index);
}

// The leaving collider is still whole here, so the other side can be told at once; its own side waits
// for the next step, and hears nothing if it is destroyed by then.
void PhysicsWorld::EndPairs(Collider& c) {
    const std::uint32_t slot = c._slot;
    const std::size_t start = _ending.size();
    EndSlotPairs(slot);
    Unplace(c);
    ReleaseSlot(slot);
    c._slot = Collider::kNoSlot;
    Side leaving;
    leaving.collider = Ref<Collider>(c);
    TellEnding(start, leaving);
}

void PhysicsWorld::EndSlotPairs(std::uint32_t slot) {
    for (std::uint32_t i; (i = _pairs.FirstOf(slot)) != PairTable::kNone;) {
        auto& p = _pairs.pairs()[i];
        if (p.entered) _ending.push_back(SideOf(p.a == slot ? p.b : p.a));
        DropPair(i);
    }
}

// A set's shape hears nothing of its own leaving; a collider hears it at the next step.
void PhysicsWorld::TellEnding(std::size_t start, const Side& leaving) {
    const std::size_t end = _ending.size();
    for (std::size_t k = start; k < end && leaving.Alive(); ++k) {
        Side other = _ending[k];
        if (!other.Alive()) continue;
        if (leaving.collider) _selfExits.push_back({leaving.collider, other});
        Deliver(other, leaving, EventType::Exit);
    }
    _ending.resize(start);
}

PhysicsWorld::Side PhysicsWorld::SideOf(std::uint32_t slot) const {
    const Slot& s = _slots[slot];
    Side side;
    if (s.set) {
        side.set = s.set;
        side.shape = s.shape;
    } else {
        side.collider = Ref<Collider>(s.collider);
    }
    return side;
}

std::uint32_t PhysicsWorld::SlotNow(const Side& side) const {
    if (side.set) return side.set->_shapes[side.shape].slot;
    Collider* c = side.collider.Get();
    return c ? c->_slot : Collider::kNoSlot;
}

// [SECTION] Events

void PhysicsWorld::BuildEvents() {
    _events.clear();
    auto& pairs = _pairs.pairs();
    // A pair new this step names a slot that has not been read for a while (a crop the reel has
    // just reached): ask for all of them before reading any.
    for (const auto& p : pairs)
        if (!p.entered) {
            __builtin_prefetch(&_slots[p.a]);
            __builtin_prefetch(&_slots[p.b]);
        }
    for (std::size_t i = 0; i < pairs.size();) {
        auto& p = pairs[i];
        const auto index = static_cast<std::uint32_t>(i);
        if (p.seen != _step) {
            if (p.entered) _events.push_back({EventType::Exit, p.a, p.b, index, SideOf(p.a), SideOf(p.b)});
            DropPair(i);
            continue;
        }
        _events.push_back(
            {p.entered ? EventType::Stay : EventType::Enter, p.a, p.b, index, SideOf(p.a), SideOf(p.b)});
        ++i;
    }
}

void PhysicsWorld::AnnounceEnters() {
    TriggerSet* set = nullptr;
    auto tell = [&] {
        if (set && !_comingShapes.empty()) set->_listener->ContactsComing(_comingShapes);
        _comingShapes.clear();
    };
    for (const Event& ev : _events) {
        if (ev.type != EventType::Enter) continue;
        for (const Side* side : {&ev.ca, &ev.cb}) {
            if (!side->set) continue;
            if (side->set != set) {
                tell();
                set = side->set;
            }
            __builtin_prefetch(&set->_shapes[side->shape]); // read again before delivery
            _comingShapes.push_back(side->shape);
        }
    }
    tell();
}

void PhysicsWorld::DeliverEvents() {
    AnnounceEnters();
    _selfExitsNow.swap(_selfExits);
    for (auto& e : _selfExitsNow)
        if (e.self && e.other.Alive()) {
            Side self;
            self.collider = e.self;
            Deliver(self, e.other, EventType::Exit);
        }
    _selfExitsNow.clear();

    for (std::size_t k = 0; k < _events.size(); ++k) {
        Event& ev = _events[k];
        if (!ev.ca.Alive() || !ev.cb.Alive()) continue;
        if (ev.type != EventType::Exit) {
            // An earlier callback may have ended the pair.
            if (SlotNow(ev.ca) != ev.a || SlotNow(ev.cb) != ev.b) continue;
            // Where it was built, unless a callback moved it: keys are unique, so the same two
            // slots there are the same pair.
            auto& pairs = _pairs.pairs();
            PairTable::Pair* pair =
                ev.pair < pairs.size() && pairs[ev.pair].a == ev.a && pairs[ev.pair].b == ev.b
                    ? &pairs[ev.pair]
                    : _pairs.Find(PairTable::Key(ev.a, ev.b));
            if (!pair) continue;
            if (ev.type == EventType::Enter) pair->entered = true;
        }
        Deliver(ev.ca, ev.cb, ev.type);
        if (ev.ca.Alive() && ev.cb.Alive()) Deliver(ev.cb, ev.ca, ev.type);
    }
    _events.clear();
}

// Callbacks may destroy things at once (DestroyImmediate); a destroyed object takes its colliders with
// it, so watching the two colliders is enough. A set must outlive its listener's callbacks.
void PhysicsWorld::Deliver(const Side& self, const Side& other, EventType type) {
    if (!self.collider) return; // a set's own side hears nothing
    const Ref<Collider>& me = self.collider;
    if (other.set) {
        try {
            other.set->_listener->OnSetContact(static_cast<TriggerSet::Contact>(type), *me, other.shape);
        } catch (const std::exception& e) {
            Log::Errorf("Physics:: Unhandled exception in a trigger set's listener: {}", e.what());
        }
        return;
    }
    GameObject& go = me->gameObject();
    DeliverTo(go, me, other.collider, type);
    if (!me || !other.collider) return;
    Rigidbody* rb = AttachedBody(*me);
    if (rb && &rb->gameObject() != &go) DeliverTo(rb->gameObject(), me, other.collider, type);
}

void PhysicsWorld::DeliverTo(GameObject& target, const Ref<Collider>& self, const Ref<Collider>& other,
                             EventType type) {
    const std::uint8_t heard = type == EventType::Enter  ? Component::kTriggerEnter
                               : type == EventType::Stay ? Component::kTriggerStay
                                                         : Component::kTriggerExit;
    if (!(target.TriggerEventsHeard() & heard)) return;
    for (std::size_t i = 0; self && other && i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (c->IsDestroying() || !(c->TriggerEventsHeard() & heard)) continue;
        try {
            switch (type) {
            case EventType::Enter:
                c->OnTriggerEnter(*other);
                break;
            case EventType::Stay:
                c->OnTriggerStay(*other);
                break;
            case EventType::Exit:
                c->OnTriggerExit(*other);
                break;
            }
        } catch (const std::exception& e) {
            Log::Errorf("Physics:: Unhandled exception in a trigger callback of {}: {}", target.name(),
                        e.what());
        }
    }
}

// [SECTION] Queries

namespace {
// Where Bullet holds a collider now: its own object, or its place in its body's compound.
WorldShape PlacedShape(const ColliderProxy& p) {
    btTransform t = p.object
                        ? p.object->getWorldTransform()
                        : p.body->body->getWorldTransform() * p.body->compound->getChildTransform(p.part);
    ShapePose pose = p.pose;
    pose.position = FromBt(t.getOrigin());
    pose.rotation = FromBt(t.getRotation());
    return MakeWorldShape(*p.collider, pose);
}

// Only Sync moves a collider of no body (Bullet never does), and it forgets the shape when it does.
const WorldShape& RayShapeOf(ColliderProxy& p) {
    if (!p.rayShapeCurrent) {
        p.rayShape = PlacedShape(p);
        p.rayBox = ShapeAabb(p.rayShape);
        p.rayShapeCurrent = true;
    }
    return p.rayShape;
}

// False when the ray's first maxT cannot reach the box; true may still miss. The box is widened by
// more than the rounding of any hit point, so a collider it passes over is one the exact test misses.
bool RayMayMeet(const Aabb& box, const Vector3& o, const Vector3& d, float maxT) {
    const Vector3 e = o + d * maxT;
    const float margin = 1e-3f + 1e-5f * (std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z) + maxT);
    return std::min(o.x, e.x) <= box.max.x + margin && std::max(o.x, e.x) >= box.min.x - margin &&
           std::min(o.y, e.y) <= box.max.y + margin && std::max(o.y, e.y) >= box.min.y - margin &&
           std::min(o.z, e.z) <= box.max.z + margin && std::max(o.z, e.z) >= box.min.z - margin;
}

// Bullet's broadphase picks the candidates; each is then met exactly. (Bullet's convex ray cast stops
// within its convergence tolerance, centimetres off at grazing angles, and would disagree with the grid.)
struct RayCallback : btCollisionWorld::RayResultCallback {
    Vector3 origin, dir;
    float maxT;
    std::uint32_t mask;
    bool triggers;
    mutable Collider* collider = nullptr;
    mutable float best;
    mutable Vector3 normal{0};

    RayCallback(const Vector3& o, const Vector3& d, float m, std::uint32_t layers, bool t)
        : origin(o), dir(d), maxT(m), mask(layers), triggers(t), best(m) {}
    bool Accept(const Collider* c) const {
        return c && (mask & Layers::Mask(c->layer())) && (triggers || !c->isTrigger());
    }
    void Test(ColliderProxy& p) const {
        if (!Accept(p.collider)) return;
        float t;
        Vector3 n;
        bool hit;
        if (p.object && !p.body) {
            const WorldShape& shape = RayShapeOf(p);
            // A wall far from a short line (a harvester looking ahead) is passed over on its box.
            if (!RayMayMeet(p.rayBox, origin, dir, best)) return;
            hit = RayShape(shape, origin, dir, best, t, n);
        } else {
            hit = RayShape(PlacedShape(p), origin, dir, best, t, n);
        }
        if (hit && t < best) {
            best = t;
            normal = n;
            collider = p.collider;
        }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<ProxyTag*>(obj->getUserPointer());
        if (!tag) return false;
        if (tag->kind == ProxyTag::kCollider)
            Test(*static_cast<ColliderProxy*>(tag));
        else
            for (ColliderProxy* part : static_cast<BodyProxy*>(tag)->parts) Test(*part);
        return false; // already met
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
        return m_closestHitFraction;
    }
};
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    float length = math::Magnitude(direction);
    if (length < 1e-8f || !(maxDistance > 0)) return false;
    Vector3 dir = direction / length;
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? Physics::queriesHitTriggers
                           : triggers == QueryTriggerInteraction::Collide;
    Flush(false);
    if (Physics::autoSyncTransforms) Sync(false);
    const float maxT = std::min(maxDistance, 1e6f);

    RayCallback cb(origin, dir, maxT, layerMask, hitTriggers);
    // A ray for walls alone meets the few static colliders directly, without walking Bullet's tree.
    if (layerMask & _movingLayers)
        _world->rayTest(ToBt(origin), ToBt(origin + dir * maxT), cb);
    else
        for (ColliderProxy* p : _staticProxies) cb.Test(*p);
    float best = cb.best;
    Collider* found = cb.collider;
    const TriggerSet* foundSet = nullptr;
    std::uint32_t foundShape = 0;
    bool any = found != nullptr;
    Vector3 normal = cb.normal;
    float t = 0;
    Vector3 n{0};
    auto accept = [&](const StaticGrid::Hot& h) {
        return (layerMask & h.LayerBit()) && (hitTriggers || !h.trigger);
    };
    // A ray for walls need not walk a field of crops.
    RefreshGridLayers();
    for (StaticGrid* grid : {&_grid, &_movers, &_bodyTriggers}) {
        const std::int32_t index =
            (layerMask & grid->Layers()) ? grid->Raycast(origin, dir, best, accept, t, n) : -1;
        if (index >= 0 && (!any || t < best)) {
            const StaticGrid::Entry& e = grid->entry(index);
            best = t;
            found = e.collider;
            foundSet = e.set;
            foundShape = e.setShape;
            normal = n;
            any = true;
        }
    }
    if (!any) return false;
    hit.collider = found;
    hit.triggerSet = foundSet;
    hit.shape = foundShape;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = normal;
    return true;
}

} // namespace engine
