/*
 * Owns the root objects and moves components through their life: enabling one puts it in the
 * callback lists it wants and queues its Start, the Run methods walk those lists, and disabling or
 * destroying takes it out again. Starts and deferred destroys wait in queues of Refs, which turn
 * false if the target dies first. A component gets no listed callback until RunPendingStarts has
 * started it. Each component remembers its position in every list through _listSlot, so removal
 * needs no search.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* g_active = nullptr;
// Callbacks that keep queueing more destroys or starts would hold the frame for ever.
constexpr int kDestroyRounds = 16;
constexpr int kStartRounds = 8;
} // namespace

Scene* Scene::Active() {
    return g_active;
}
void Scene::SetActive(Scene* scene) {
    g_active = scene;
}

Scene::Scene(std::string name) : _name(std::move(name)) {
    if (!g_active) g_active = this;
}

Scene::~Scene() {
    auto roots = _roots;
    // Every tree is torn down before the first is deleted, so an OnDestroy can still reach objects
    // under other roots.
    for (GameObject* r : roots) TearDown(*r);
    for (GameObject* r : roots) delete r;
    _roots.clear();
    if (g_active == this) g_active = nullptr;
}

void Scene::AddRoot(GameObject* go) {
    go->_floating = false;
    _roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(_roots.begin(), _roots.end(), go);
    if (it != _roots.end()) _roots.erase(it);
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto* go = new GameObject(*this, std::move(name));
    if (parent) {
        go->_transform->_parent = parent;
        parent->_children.push_back(go->_transform);
    } else {
        _roots.push_back(go);
    }
    go->RefreshActive(go->ParentActive());
    return *go;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    auto* root = new GameObject(*this, prefab.name());
    root->_floating = true;
    prefab.Build(*root);
    Transform& t = root->transform();
    Vector3 pos = t.localPosition();
    Quaternion rot = t.localRotation();
    if (parent) {
        root->_floating = false;
        t._parent = parent;
        parent->_children.push_back(&t);
        // The builder ran without a parent, so its local pose was also its world pose. Applying it
        // here keeps it there: built at x = 1 under an unrotated, unscaled parent at x = 5, the
        // object stays at 1 instead of landing at 6.
        if (worldPositionStays) t.SetPositionAndRotation(pos, rot);
        t.MarkDirty();
    } else {
        AddRoot(root);
    }
    root->RefreshActive(root->ParentActive());
    return *root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    auto* root = new GameObject(*this, prefab.name());
    root->_floating = true;
    prefab.Build(*root);
    Transform& t = root->transform();
    if (parent) {
        root->_floating = false;
        t._parent = parent;
        parent->_children.push_back(&t);
    } else {
        AddRoot(root);
    }
    t.SetPositionAndRotation(position, rotation);
    root->RefreshActive(root->ParentActive());
    return *root;
}

void Scene::Destroy(GameObject& go) {
    if (!go._destroying) _destroyObjects.emplace_back(&go);
}
void Scene::Destroy(Component& c) {
    if (!c._destroying) _destroyComponents.emplace_back(&c);
}

void Scene::TearDown(Component& c) {
    if (c._destroying) return;
    // The disable comes before the _destroying mark and before OnDestroy, which runs only on a
    // component that was awoken.
    if (c._live) ComponentDisabled(c);
    c._destroying = true;
    if (c._awoken) c.OnDestroy();
    // Moved out first, so a Dispose that touches c._bound cannot disturb the loop.
    auto bound = std::move(c._bound);
    c._bound.clear();
    for (auto& d : bound) d.Dispose();
}

void Scene::TearDown(GameObject& go) {
    if (go._destroying) return;
    // Disable the whole subtree first, so no OnDestroy sees a half-live neighbour.
    if (go._activeInHierarchy) {
        go._activeSelf = false;
        go.RefreshActive(false);
    }
    go._destroying = true;
    // Indexed with the size read afresh each time: callbacks may append components or children,
    // and these are torn down too.
    for (std::size_t i = 0; i < go._components.size(); ++i) TearDown(*go._components[i]);
    for (std::size_t i = 0; i < go._transform->_children.size(); ++i)
        TearDown(go._transform->_children[i]->gameObject());
}

void Scene::DestroyImmediate(GameObject& go) {
    if (go._destroying) return;
    TearDown(go);
    Transform& t = go.transform();
    if (t._parent) {
        auto& s = t._parent->_children;
        s.erase(std::find(s.begin(), s.end(), &t));
        t._parent = nullptr;
    } else {
        RemoveRoot(&go);
    }
    delete &go;
}

void Scene::DestroyImmediate(Component& c) {
    if (&c == &c.gameObject().transform()) {
        Log::Error("Scene:: A Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    if (c._destroying && !c.gameObject()._destroying) {
        c.gameObject().DetachComponent(&c);
        return;
    }
    TearDown(c);
    c.gameObject().DetachComponent(&c);
}

void Scene::ProcessDestroys() {
    // Destroying may queue more destroys (OnDestroy callbacks); run until none are left.
    for (int round = 0; round < kDestroyRounds && (!_destroyObjects.empty() || !_destroyComponents.empty());
         ++round) {
        // The queue is moved to a local, so destroys requested by callbacks land in the member and
        // wait for the next round.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        // A Ref is false when its component was queued twice or died with an earlier entry;
        // components of an object already being torn down are left to that object.
        for (auto& c : components)
            if (c && !c->gameObject()._destroying) DestroyImmediate(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& o : objects)
            if (o) DestroyImmediate(*o);
    }
    if ((!_destroyObjects.empty() || !_destroyComponents.empty()) && !_destroysGaveUp) {
        _destroysGaveUp = true;
        Log::Warningf("Scene:: destroys still queued after {} rounds (OnDestroy keeps destroying); the "
                      "rest wait for the next frame",
                      kDestroyRounds);
    }
}

GameObject* Scene::Find(std::string_view name) const {
    // Pushing in reverse makes the stack pop in order: roots A, B go in as B, A, so A and its
    // whole subtree are searched before B.
    std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->activeInHierarchy() && g->name() == name) return g;
        for (auto it = g->transform().children().rbegin(); it != g->transform().children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

// [callback lists]

void Scene::CallbackList::Add(Component* c, int& slot) {
    // The slot is the component's index in items; -1 means it is not listed, so adding or removing
    // twice does nothing.
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

void Scene::CallbackList::Remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    holes = true;
}

void Scene::CallbackList::Compact() {
    if (!holes) return;
    holes = false;
    // Shifts later items down and leaves their slots stale: [A, null, C] becomes [A, C] while C
    // still holds 2. RunList must renumber the slots straight after.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
}

void Scene::ComponentEnabled(Component& c) {
    c._live = true;
    // The order must match ListKind, because k indexes both this array and _lists.
    static constexpr std::uint32_t flags[4] = {Component::kUpdate, Component::kLateUpdate,
                                               Component::kFixedUpdate, Component::kApplicationEvents};
    for (int k = 0; k < 4; ++k)
        if (c._wanted & flags[k]) _lists[k].Add(&c, c._listSlot[k]);
    // _startQueued stops a component that is disabled and enabled again before its Start from
    // being queued twice.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.emplace_back(&c);
    }
    c.OnEnable();
}

void Scene::ComponentDisabled(Component& c) {
    c._live = false;
    for (int k = 0; k < 4; ++k) _lists[k].Remove(c._listSlot[k]);
    c.OnDisable();
}

void Scene::RunPendingStarts() {
    for (int round = 0; round < kStartRounds && !_pendingStart.empty(); ++round) {
        // Swapping leaves _pendingStart empty for components enabled by a Start, which run in the
        // next round, and reuses the storage of both buffers.
        _startBuffer.swap(_pendingStart);
        for (auto& ref : _startBuffer) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component disabled before its turn is dropped here; with _startQueued cleared,
            // enabling it later queues it again.
            if (c->_started || !c->_live) continue;
            // Marked before the call, so Start can disable and enable its own component without
            // being queued again.
            c->_started = true;
            c->Start();
        }
        _startBuffer.clear();
    }
    if (!_pendingStart.empty() && !_startsGaveUp) {
        _startsGaveUp = true;
        Log::Warningf("Scene:: starts still queued after {} rounds (Start keeps enabling components); the "
                      "rest wait for the next frame",
                      kStartRounds);
    }
}

template <class F> void Scene::RunList(ListKind kind, F&& call) {
    CallbackList& list = _lists[kind];
    list.Compact();
    // Fix the slots after compaction; components added during the pass wait for the next one.
    for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->_listSlot[kind] = static_cast<int>(i);
    std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Null when an earlier callback in this pass disabled it. Reading by index also survives
        // items growing when a callback enables another component.
        Component* c = list.items[i];
        if (!c || !c->_started) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            // One component's exception is logged and the pass goes on with the next.
            Log::Errorf("Scene:: Unhandled exception in {}: {}", c->Name(), e.what());
        }
    }
}

void Scene::RunFixedUpdate() {
    RunList(kFixedList, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunList(kUpdateList, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
    RunList(kLateList, [](Component& c) { c.LateUpdate(); });
}
void Scene::BroadcastApplicationFocus(bool focus) {
    RunList(kAppList, [focus](Component& c) { c.OnApplicationFocus(focus); });
}
void Scene::BroadcastApplicationPause(bool paused) {
    RunList(kAppList, [paused](Component& c) { c.OnApplicationPause(paused); });
}

} // namespace engine
