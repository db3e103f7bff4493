#pragma once
// The process-wide physics world behind Physics.h: the Bullet world, the static grid, the pair table
// and the trigger events. Bullet types stay out of this header.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FlatSet.h"
#include "engine/core/RecyclingHeap.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/StaticGrid.h"

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;
class btSphereShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btBroadphasePair;
struct btOverlapFilterCallback;
struct btDispatcherInfo;

namespace engine {

// What a Bullet object's user pointer names.
struct ProxyTag {
    enum Kind : std::uint8_t { kCollider, kBody } kind;
};

// A collider on the Bullet side: its own collision object, or a part of its body's compound shape.
struct ColliderProxy : ProxyTag, recycling_heap::Recycled {
    ColliderProxy();
    ~ColliderProxy();
    Collider* collider = nullptr;
    BodyProxy* body = nullptr; // attached body, or null
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // null for a solid part of a body
    int part = -1;                             // index in the body's compound
    ShapePose pose;                            // last placement pushed to Bullet
    Vector3 scale{1};
    WorldShape world; // placement this step, for the grid
    // The Transform's Version() when pose and world were last read; none yet at first.
    std::uint32_t placedVersion = 0xFFFFFFFFu;
    // A collider of no body as rays meet it, read back from Bullet's pose: kept until it is moved.
    WorldShape rayShape;
    Aabb rayBox; // around rayShape
    bool rayShapeCurrent = false;
    // A trigger under a body: no Bullet object, found on the body-trigger grid (see Home).
    bool onBodyGrid = false;
};

struct BodyProxy : ProxyTag, recycling_heap::Recycled {
    BodyProxy();
    ~BodyProxy();
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    using Proxies = std::vector<ColliderProxy*, recycling_heap::Allocator<ColliderProxy*>>;
    Proxies parts;              // solid colliders, in compound order
    Proxies attached;           // every collider attached to it
    Vector3 writtenPosition{0}; // the pose the body and its Transform agreed on last
    Quaternion writtenRotation{1, 0, 0, 0};
    bool dying = false;
    // A kinematic body with no solid part is kept out of Bullet's world (see AddBody).
    bool InWorld() const;
};

struct LayerFilter;

class PhysicsWorld {
public:
    // Asked for on every contact: once made, the world is one load away.
    static PhysicsWorld& Get() { return g_world ? *g_world : Make(); }
    // False before first use and during static destruction.
    static bool Alive() { return g_world && !g_gone; }
    ~PhysicsWorld();

    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderChanged(Collider& c);
    void ColliderDestroyed(Collider& c);
    void BodyEnabled(Rigidbody& rb);
    void BodyDisabled(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void TeleportBody(Rigidbody& rb);
    // Asked on every contact: a collider in play answers from its proxy.
    Rigidbody* AttachedBody(const Collider& c) const {
        if (c._proxy) return c._proxy->body ? c._proxy->body->rigidbody : nullptr;
        return AttachedBodyWithoutProxy(c);
    }
    void ShapeAdded(TriggerSet& set, std::uint32_t shape);
    void ShapeInPlay(TriggerSet& set, std::uint32_t shape, bool inPlay);
    void SetDestroyed(TriggerSet& set);

    void Simulate(float dt);
    void SyncTransforms();
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers);
    void IgnoreLayers(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;
    Physics::Stats Stats() const;
    void Reset();

private:
    friend struct LayerFilter;
    PhysicsWorld();
    static PhysicsWorld& Make();
    static inline PhysicsWorld* g_world = nullptr; // set once made
    static inline bool g_gone = false;             // set once destroyed
    Rigidbody* AttachedBodyWithoutProxy(const Collider& c) const;
    enum class EventType : std::uint8_t { Enter, Stay, Exit };
    struct Slot {
        Collider* collider = nullptr;
        TriggerSet* set = nullptr; // or a set's shape holds it
        std::uint32_t shape = 0;
    };
    // One side of a pair as events keep it: a collider, or a set's shape (neither: gone).
    struct Side {
        Ref<Collider> collider;
        TriggerSet* set = nullptr;
        std::uint32_t shape = 0;
        bool Alive() const { return set || collider; }
    };
    struct Event {
        EventType type;
        std::uint32_t a, b;
        std::uint32_t pair; // its index in the table when built (callbacks may move it)
        Side ca, cb;
    };
    struct SelfExit {
        Ref<Collider> self;
        Side other;
    };

    // Backends.
    void Place(Collider& c);
    void Unplace(Collider& c);
    // Off the moving grid, entry and all.
    void DropMover(Collider& c);
    void Home(Collider& c);
    void PendHome(Collider& c);
    void DestroyProxy(ColliderProxy* p);
    BodyProxy* ResolveBody(const Collider& c) const;
    void RebuildBodyShape(BodyProxy& b);
    void ApplyBodyState(BodyProxy& b);
    void AddBody(BodyProxy& b);
    void RemoveBody(BodyProxy& b);
    void Flush(bool reresolve);
    void Sync(bool applyMoves);
    // The moving grid afresh from its colliders' Transforms now.
    void RebuildMovers();
    // The body-trigger grid from the shapes Sync has just read.
    void RebuildBodyTriggers();
    void WriteBack();

    // Contacts.
    void Detect();
    // Bullet's pair pass: pairs that involve a trigger are noted for Detect instead of being
    // given contact points (a trigger only needs to know whether it overlaps).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void DetectTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
    // Every body's colliders against the triggers of other bodies.
    void DetectBodyTriggers();
    // True for two colliders of their own whose layers ignore each other: Bullet keeps no pair.
    bool LayersKeepApart(const btCollisionObject& a, const btCollisionObject& b) const;
    void Consider(Collider* a, Collider* b);
    // Has the grid read its entries' layers again if any object changed layer since it last did.
    void RefreshGridLayers();
    void TouchPair(std::uint32_t a, std::uint32_t b);
    void DropPair(std::size_t index);
    std::uint32_t TakeSlot();
    void ReleaseSlot(std::uint32_t slot);
    Side SideOf(std::uint32_t slot) const;
    // The slot a side holds now (kNoSlot once it left play).
    std::uint32_t SlotNow(const Side& side) const;
    void EndPairs(Collider& c);
    // Drops a slot's pairs; the entered ones' other sides are appended to _ending.
    void EndSlotPairs(std::uint32_t slot);
    // The other sides of the pairs just ended (from `start` in _ending) hear that `leaving` left.
    void TellEnding(std::size_t start, const Side& leaving);
    void BuildEvents();
    void DeliverEvents();
    // Tells each trigger set which of its shapes the step's Enter events name (see
    // TriggerSet::Listener::ContactsComing).
    void AnnounceEnters();
    void Deliver(const Side& self, const Side& other, EventType type);
    void DeliverTo(GameObject& target, const Ref<Collider>& self, const Ref<Collider>& other, EventType type);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btSphereShape> _placeholder; // the shape of a body with no solid collider
    Vector3 _gravity{0};

    StaticGrid _grid;
    StaticGrid _movers{&Collider::_moverEntry};
    FlatSet<Collider> _moverColliders; // enabled moving-grid colliders, in the world's own order
    StaticGrid _bodyTriggers{&Collider::_bodyTriggerEntry};
    FlatSet<Collider> _bodyTriggerColliders; // homed triggers under a body, in the world's own order
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _liveSlots = 0;
    FlatSet<ColliderProxy> _proxies;
    std::vector<ColliderProxy*> _staticProxies; // Bullet colliders of no body, in the order they came
    std::uint32_t _movingLayers = 0; // layers of Bullet's colliders with a body, as of the last sync
    std::uint32_t _staticLayers = 0; // layers of Bullet's colliders of no body, as of the last sync
    std::vector<ColliderProxy*> _staticsFound; // DetectBodyTriggers scratch
    FlatSet<BodyProxy> _bodies;
    FlatSet<Collider> _pendingHome;
    bool _attachDirty = false;
    std::vector<Collider*> _scratch;
    std::uint64_t _layerChangesSeen = 0; // GameObject::LayerChanges() when the grid last read layers
    std::unique_ptr<btOverlapFilterCallback> _layerFilter;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> _triggerPairs;

    PairTable _pairs;
    std::uint32_t _step = 0;
    std::vector<Event> _events;
    std::vector<std::uint32_t> _comingShapes; // AnnounceEnters scratch
    std::vector<Side> _ending;
    std::vector<SelfExit> _selfExits;
    std::vector<SelfExit> _selfExitsNow;
    std::uint32_t _ignore[32] = {};
    bool _ignoreAny = false;
};

} // namespace engine
