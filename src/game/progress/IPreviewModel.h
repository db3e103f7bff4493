#pragma once
// A model that can be shown in a preview by hanging it under a node (skin objects).
namespace engine {
class Transform;
}

namespace game {

class IPreviewModel {
public:
    virtual ~IPreviewModel() = default;
    virtual void AttachTo(engine::Transform& parent) = 0;
};

} // namespace game
