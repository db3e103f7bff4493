#pragma once
// Base of scene components that must be reachable from anywhere but are not registered by anyone:
// the first request finds the component by a scene search and keeps it until it is destroyed.
//   class ScreenManager : public Singleton<ScreenManager> { ... };
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/TypeName.h"

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    explicit Singleton(engine::GameObject& owner) : engine::Component(owner) {}

    // Null, and an error in the log, when the active scene holds no active T.
    static T* Instance() {
        T* found = InstanceNoVerbose();
        if (!found && engine::Log::Enabled())
            engine::Log::Error(TypeName<T>() + ":: No instance found in the active scene");
        return found;
    }
    static T* InstanceNoVerbose() {
        if (T* cached = _instance.Get()) return cached;
        engine::Scene* scene = engine::Scene::Active();
        _instance = scene ? scene->FindObjectOfType<T>() : nullptr;
        return _instance.Get();
    }
    static bool ObjectExists() { return static_cast<bool>(_instance); }

protected:
    inline static engine::Ref<T> _instance;
};

} // namespace game
