#pragma once
// Components: behaviour attached to a GameObject.
//
// Lifecycle, in order (this is the one place it is written down; tests/engine/core checks it):
//  1. Constructor. The component is attached; gameObject() is valid. Do not touch other objects.
//  2. Awake: once, the first time the object is active in the hierarchy (at once when it is added
//     to an active object, otherwise when the object is first activated; for an Instantiate, after
//     the whole tree has been built).
//  3. OnEnable: right after Awake, and again whenever the component becomes enabled and its object
//     active in the hierarchy.
//  4. Start: once, before the component's first FixedUpdate or Update, at the start of the next
//     fixed step or frame after its first OnEnable.
//  5. FixedUpdate (each fixed step), Update (each frame), LateUpdate (each frame after every
//     Update): only for components that opted in with WantUpdates(), while active and enabled.
//  6. OnTriggerEnter/Stay/Exit: physics contacts of this object's colliders (or of colliders whose
//     attached body is on this object), once per fixed step per pair.
//  7. OnApplicationFocus / OnApplicationPause: for components that opted in with
//     WantUpdates(kApplicationEvents), while active and enabled.
//  8. OnDisable: whenever it stops being active and enabled, including before destruction.
//  9. OnDestroy: once, when the component or its object is destroyed, if Awake ran. Bound
//     disposables (Bind) are disposed right after OnDestroy.
// Callbacks throw nothing by contract; the frame loop contains exceptions from Update-family
// callbacks and logs them.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;

// One remembered component search, kept on an object that is asked the same question again and again
// (a collider that physics contacts report): the game's look-up cache fills and reads it, the object
// only holds it.
struct SearchMemo {
    const void* key = nullptr; // what was searched for; null: free
    std::uint32_t epoch = 0;   // the cache's generation it belongs to
    void* found = nullptr;
    Ref<Object> alive; // tests false once `found` is destroyed
};

class Component : public Object {
public:
    enum Callbacks : std::uint32_t {
        kNone = 0,
        kUpdate = 1u << 0,
        kLateUpdate = 1u << 1,
        kFixedUpdate = 1u << 2,
        kApplicationEvents = 1u << 3,
    };

    // The trigger callbacks a component type overrides; the physics world tells a component (and
    // an object) only the events it listens to.
    enum TriggerEvents : std::uint8_t {
        kTriggerEnter = 1u << 0,
        kTriggerStay = 1u << 1,
        kTriggerExit = 1u << 2,
        kAllTriggerEvents = kTriggerEnter | kTriggerStay | kTriggerExit,
    };
    template <class T> static constexpr std::uint8_t TriggerEventsOf() {
        using Base = void (Component::*)(Collider&);
        // An override that cannot be named from here (a private one) counts as listening.
        constexpr bool enter = !requires {
            requires std::is_same_v<decltype(&T::OnTriggerEnter), Base>;
        };
        constexpr bool stay = !requires {
            requires std::is_same_v<decltype(&T::OnTriggerStay), Base>;
        };
        constexpr bool exit = !requires {
            requires std::is_same_v<decltype(&T::OnTriggerExit), Base>;
        };
        return static_cast<std::uint8_t>((enter ? kTriggerEnter : 0) | (stay ? kTriggerStay : 0) |
                                         (exit ? kTriggerExit : 0));
    }

    explicit Component(GameObject& owner);
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    std::string_view Name() const override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsAwake() const { return _awoken; }
    bool IsStarted() const { return _started; }
    bool IsDestroying() const { return _destroying; }
    std::uint32_t WantedCallbacks() const { return _wanted; }
    std::uint8_t TriggerEventsHeard() const { return _triggerEvents; }

    // Ends `d` when this component is destroyed.
    void Bind(Disposable d);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

protected:
    // Opt in to Update-family callbacks; call from the constructor.
    void WantUpdates(std::uint32_t callbacks) { _wanted |= callbacks; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject;
    std::uint32_t _wanted = kNone;
    std::uint8_t _triggerEvents = kAllTriggerEvents;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false; // OnEnable delivered and OnDisable not yet
    bool _destroying = false;
    bool _startQueued = false;
    int _listSlot[4] = {-1, -1, -1, -1};
    std::vector<Disposable> _bound;
};

} // namespace engine
