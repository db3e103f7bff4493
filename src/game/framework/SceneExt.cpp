/*
 * Answers whether a component or object is active, with null counting as inactive, and builds log
 * prefixes that share one format through Prefix.
 */
#include "game/framework/SceneExt.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "game/framework/DataAsset.h"
#include "game/framework/TypeName.h"

namespace game {
namespace {

std::string Prefix(const std::string& typeName, const std::string& objectName) {
    std::string prefix;
    prefix.reserve(typeName.size() + objectName.size() + 5);
    prefix += typeName;
    prefix += ":: (";
    prefix += objectName;
    prefix += ") ";
    return prefix;
}

} // namespace

bool SceneExt::IsActive(const engine::Component* component) {
    return component && component->isActiveAndEnabled();
}

bool SceneExt::IsActive(const engine::GameObject* gameObject) {
    return gameObject && gameObject->activeInHierarchy();
}

// typeid on a reference to a polymorphic object yields its runtime type, so a call made through a
// base reference still logs the derived class's name.
std::string SceneExt::ComponentName(const engine::Component& component) {
    return Prefix(TypeName(typeid(component)), component.gameObject().name());
}

std::string SceneExt::DataAssetName(const DataAsset& asset) {
    return Prefix(TypeName(typeid(asset)), asset.name());
}

} // namespace game
