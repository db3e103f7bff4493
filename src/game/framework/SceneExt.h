#pragma once
// Scene helpers: liveness checks that accept null, and the "TypeName:: (object name) " log prefixes.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace game {

class DataAsset;

class SceneExt {
public:
    // The component exists, is enabled and its object is active in the hierarchy.
    static bool IsActive(const engine::Component* component);
    // The object exists and is active in the hierarchy.
    static bool IsActive(const engine::GameObject* gameObject);
    template <class T> static bool IsActive(const engine::Ref<T>& ref) { return IsActive(ref.Get()); }

    // The component's concrete type name, ":: (", its object's name, ") ".
    static std::string ComponentName(const engine::Component& component);
    // The same prefix for a data asset: its concrete type name and its name.
    static std::string DataAssetName(const DataAsset& asset);
};

} // namespace game
