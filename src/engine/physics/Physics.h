#pragma once
// Physics: colliders, rigid bodies, ray and line tests, trigger contacts.
//
// [SECTION] index: Types, Collider, Rigidbody, TriggerSet, Physics
//
// The world
// - One process-wide world, made on first use. Colliders and bodies join it when they become active and
//   enabled, and leave when they stop. Its step sits on the frame loop's fixed stage from program start:
//   each fixed step runs the simulation, then the trigger events. Physics::Reset() clears it between
//   tests.
// - Two backends feed one pair table. Bullet holds the rigid bodies, the colliders that push or are
//   pushed, and static colliders not on a grid. The static grid is a uniform grid over the ground
//   plane (X and Z) for the many colliders that never move (SetStaticGrid(true)); they cost nothing
//   per step. Each fixed step every collider with an attached Rigidbody queries the grid cells it
//   overlaps, so a step costs the same however many colliders the grid holds. Grid colliders take part in
//   contacts and ray tests only: bodies do not bounce off them, and they cannot have an attached Rigidbody.
// - Colliders without a body that move but never push anything (SetMovingGrid(true): a chain of
//   trailers that only vehicles run into) stay out of Bullet too: a second grid is built afresh
//   from them at every sync, and bodies and rays find them there as on the static grid. Many of
//   them moving every step cost a rebuild of one small grid, not Bullet's tree updates and pair
//   search among them all.
// - A body's triggers take no part in its dynamics, so they stay out of Bullet as well: a third grid
//   is built from them at every sync. Each step every collider with a body meets them there, and
//   they meet Bullet's colliders of no body through its broadphase. A kinematic body with nothing but
//   triggers (a vehicle's hull and reels) is not in Bullet at all.
//
// Contacts
// - A pair needs at least one trigger and at least one attached Rigidbody (a kinematic body counts);
//   two colliders of the same body never pair, nor do layers set apart by IgnoreLayerCollision.
// - Each fixed step, after the simulation: OnTriggerEnter the first step a pair overlaps, OnTriggerStay
//   every later step it still does, OnTriggerExit once when it stops. Both sides hear each event. A
//   side's events go to the components of the collider's object and, when its attached body sits on
//   another object, to that object's components too (a vehicle hears the contacts of its child
//   colliders). Disabled components hear contacts too, so one can enable itself on contact; components
//   being destroyed do not.
// - A collider that is disabled, or whose object is deactivated or destroyed, ends its pairs: the other
//   side hears OnTriggerExit at once (the leaving collider is still valid then), the leaving side hears
//   its own OnTriggerExit at the next fixed step unless it has been destroyed by then.
//
// Placement
// - Bodies and Bullet colliders read their Transforms at the start of each fixed step (a kinematic
//   body's MovePosition/MoveRotation are applied then). Queries between steps see the last step's
//   placement unless Physics::SyncTransforms() is called or Physics::autoSyncTransforms is set.
// - A grid collider reads its placement when it is enabled or its shape changes; after moving its
//   object, call RefreshPlacement().
// - A collider's attached body is resolved when it joins the world and when bodies come and go; after
//   reparenting a collider under another body, call Physics::SyncTransforms().
//
// Trigger sets
// - Many static trigger spheres that are no scene objects (a field's crops) can live in a TriggerSet:
//   on the static grid and in the pair table just as grid colliders, so bodies and rays meet them the
//   same way and contacts keep their order. A set's side of a contact hears nothing; the colliders on
//   the other side are heard by the set's listener instead of their components.
//
// Queries hit triggers unless told otherwise (QueryTriggerInteraction, Physics::queriesHitTriggers). A
// ray that starts inside a collider does not report that collider. Rays walk the grid's cells and
// Bullet's broadphase, and meet every shape exactly, so both backends give the same hits. A ray whose
// layers hold none of Bullet's colliders with a body (as of the last step) meets Bullet's few static
// colliders one by one instead of walking its tree, and passes over those its box cannot reach.
//
// A step allocates nothing once the pair table and Bullet's pools have grown to the scene's size.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Core.h"

namespace engine {

// [SECTION] Types

class Rigidbody;
class TriggerSet;
class PhysicsWorld;
class StaticGrid;
struct ColliderProxy;
struct BodyProxy;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
enum class ColliderShape { Box, Sphere, Capsule };

// [SECTION] Collider

class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return _shape; }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // A collider that never moves and has no body can live on the static grid instead of in Bullet.
    bool isStaticGrid() const { return _staticGrid; }
    void SetStaticGrid(bool onGrid);
    // Re-reads a grid collider's placement from its Transform (other colliders follow on their own).
    void RefreshPlacement();
    // A collider with no body that moves yet only needs to be found (by bodies and rays), never to
    // push: kept on the moving grid instead of in Bullet. Ignored under an attached Rigidbody.
    bool isMovingGrid() const { return _movingGrid; }
    void SetMovingGrid(bool onGrid);

    // The Rigidbody on this object or the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider, from its Transform now.
    Bounds bounds() const;
    int layer() const { return gameObject().layer(); }
    // A remembered search for a component of this collider's object (see SearchMemo).
    SearchMemo& searchMemo() const { return _searchMemo; }
    // The collider's place in the world's tables while it is in play (dense from 0, reused once it
    // leaves), so a listener can keep what it learns of a collider in a plain array; kNoSlot
    // otherwise.
    std::uint32_t slot() const { return _slot; }
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider(GameObject& owner, ColliderShape shape) : Component(owner), _shape(shape) {}
    // Geometry or flags changed: the world rebuilds this collider's backend.
    void Changed();

private:
    friend class PhysicsWorld;
    friend class StaticGrid;
    ColliderShape _shape;
    bool _isTrigger = false;
    bool _staticGrid = false;
    bool _movingGrid = false;
    std::uint32_t _slot = kNoSlot;       // index in the world's table while enabled
    std::int32_t _gridEntry = -1;        // kept while disabled, so re-enabling costs no grid rebuild
    std::int32_t _moverEntry = -1;       // on the moving grid as last built
    bool _inMovers = false;              // listed among the moving-grid colliders
    std::int32_t _bodyTriggerEntry = -1; // on the body-trigger grid as last built
    bool _pendingHome = false;           // waiting for a Bullet proxy
    ColliderProxy* _proxy = nullptr;     // Bullet side
    mutable SearchMemo _searchMemo;
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(GameObject& owner) : Collider(owner, ColliderShape::Box) {}
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    // Full edge lengths in the object's local space.
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& s);

private:
    Vector3 _center{0};
    Vector3 _size{1};
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(GameObject& owner) : Collider(owner, ColliderShape::Sphere) {}
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);

private:
    Vector3 _center{0};
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(GameObject& owner) : Collider(owner, ColliderShape::Capsule) {}
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    // End to end, caps included; never less than twice the radius in effect.
    float height() const { return _height; }
    void SetHeight(float h);
    // The local axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return _direction; }
    void SetDirection(int axis);

private:
    Vector3 _center{0};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// [SECTION] Rigidbody

// A body simulated by Bullet. Its non-trigger colliders (on its object and on children without a body
// of their own) form its shape; its centre of mass is its object's origin. Kinematic bodies are moved by
// their Transform or MovePosition/MoveRotation and push dynamic bodies without being pushed; one with
// no solid collider pushes nothing and reports no velocity.
class Rigidbody final : public Component {
public:
    explicit Rigidbody(GameObject& owner) : Component(owner) { ++owner._bodyCount; }
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    bool isKinematic() const { return _kinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Teleports: the Transform follows at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Where the body goes during the next fixed step (kinematic bodies are meant to move this way).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: the force falls off linearly from full at the centre to none
    // at `radius` (measured to the closest point of the body's colliders; radius 0: full force at any
    // distance). It acts along the line from the centre, lowered by `upwardsModifier`, to the body's
    // centre of mass, at that closest point, so off-centre blasts also spin the body.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector3 _velocity{0}; // kept while out of the world
    Vector3 _angularVelocity{0};
    Vector3 _movePosition{0};
    Quaternion _moveRotation{1, 0, 0, 0};
    BodyProxy* _proxy = nullptr;
};

// [SECTION] TriggerSet

class TriggerSet {
public:
    enum class Contact : std::uint8_t { Enter, Stay, Exit };
    class Listener {
    public:
        // `other` met shape `shape` of the set: what its own components would have heard.
        virtual void OnSetContact(Contact type, Collider& other, std::uint32_t shape) = 0;
        // The shapes about to hear Enter this step, told before any of them does: a chance to start
        // fetching what those contacts will read, so a field crossed fast meets its records all at
        // once rather than one cold line after another. A hint only: nothing may change here.
        virtual void ContactsComing(std::span<const std::uint32_t> /*shapes*/) {}

    protected:
        ~Listener() = default;
    };

    TriggerSet(int layer, Listener& listener) : _layer(layer), _listener(&listener) {}
    ~TriggerSet();
    TriggerSet(const TriggerSet&) = delete;
    TriggerSet& operator=(const TriggerSet&) = delete;

    // A trigger sphere, in play at once; shapes are numbered in the order they are added.
    std::uint32_t AddSphere(const Vector3& center, float radius);
    // Out of play as a collider switched off (the colliders touching it hear Exit at once), or back.
    void SetInPlay(std::uint32_t shape, bool inPlay);
    bool InPlay(std::uint32_t shape) const { return _shapes[shape].slot != Collider::kNoSlot; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(_shapes.size()); }
    int layer() const { return _layer; }
    void Reserve(std::size_t shapes) {
        _shapes.reserve(shapes);
        _spheres.reserve(shapes);
    }

private:
    friend class PhysicsWorld;
    friend class StaticGrid;
    // What a contact and a gather read of a shape, eight to a cache line; where it stands is read
    // only when it goes on the grid.
    struct Shape {
        std::uint32_t slot = Collider::kNoSlot;
        std::int32_t gridEntry = -1;
    };
    struct Sphere {
        Vector3 center{0};
        float radius = 0;
    };
    int _layer;
    Listener* _listener;
    std::vector<Shape> _shapes;
    std::vector<Sphere> _spheres; // by shape
};

// [SECTION] Physics

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    // A shape of a trigger set when that was hit (collider is then null).
    const TriggerSet* triggerSet = nullptr;
    std::uint32_t shape = 0;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

class Physics {
public:
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    static inline bool autoSyncTransforms = false;
    // Off: the frame loop no longer steps the world; call Simulate yourself.
    static inline bool autoSimulation = true;

    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, std::uint32_t layerMask, RaycastHit& hit,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes Transform changes (and reparenting) into the backends now.
    static void SyncTransforms();
    // One physics step of `step` seconds and its trigger events (what the fixed stage runs).
    static void Simulate(float step);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    struct Stats {
        int bulletObjects = 0;       // collision objects in the Bullet world, bodies included
        int gridColliders = 0;       // static grid entries (a disabled collider keeps its own)
        bool gridListsOnce = false;  // box queries meet each static grid entry in one cell's list
        int movingGridColliders = 0; // enabled colliders on the moving grid
        int bodies = 0;
        int pairs = 0; // overlapping pairs after the last step
    };
    static Stats GetStats();

    // Back to defaults, for tests. The world must be empty: destroy the scenes first.
    static void Reset();
};

} // namespace engine
