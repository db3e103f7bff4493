#pragma once
// A template: a named recipe that builds a GameObject tree. Instantiate runs it; pools key on it.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Prefab final : public Object {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}
    std::string_view Name() const override { return _name; }
    const std::string& name() const { return _name; }
    void Build(GameObject& root) const {
        if (_builder) _builder(root);
    }

private:
    std::string _name;
    Builder _builder;
};

} // namespace engine
