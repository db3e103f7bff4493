#pragma once
// The scene: owns its top-level GameObjects, runs the component callbacks of one frame in the
// engine's order, and destroys objects at the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "Game");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that FindObjectOfType and Instantiate without a scene use.
    static Scene* Active();
    static void SetActive(Scene* scene);

    const std::string& name() const { return _name; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template; Awake runs once the whole tree exists.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // Deferred to the end of the frame. Destroying twice is harmless.
    void Destroy(GameObject& go);
    void Destroy(Component& c);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& c);
    void ProcessDestroys();

    const std::vector<GameObject*>& roots() const { return _roots; }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : _roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* r : _roots) r->GetComponentsInChildren<T>(out, includeInactive);
    }
    GameObject* Find(std::string_view name) const;

    // Phases of a frame (the frame loop calls these in its order).
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationFocus(bool focus);
    void BroadcastApplicationPause(bool paused);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Compact list of components that want one kind of callback; removal leaves a hole that the
    // next pass closes, so callbacks may disable components mid-pass.
    struct CallbackList {
        std::vector<Component*> items;
        bool holes = false;
        void Add(Component* c, int& slot);
        void Remove(int& slot);
        void Compact();
    };
    enum ListKind { kUpdateList, kLateList, kFixedList, kAppList };

    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void TearDown(GameObject& go);
    void TearDown(Component& c);
    template <class F> void RunList(ListKind kind, F&& call);

    std::string _name;
    std::vector<GameObject*> _roots;
    CallbackList _lists[4];
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _startBuffer;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    // Each gives up after a fixed number of rounds and says so once.
    bool _destroysGaveUp = false;
    bool _startsGaveUp = false;
};

} // namespace engine
