#pragma once
// The wrapped present standing on a locked field that brings a skin group. Pooled: the field list
// takes one when it lays a locked field out and gives it back when the field opens.
#include "engine/core/Object.h"
#include "game/framework/PoolElement.h"

namespace engine {
class Transform;
}

namespace game {

class GiftBox : public PoolElement {
public:
    explicit GiftBox(engine::GameObject& owner) : PoolElement(owner) {}

    // A child of `parent` at its origin, unturned, at scale 1.
    void AttachTo(engine::Transform& parent);
    void Commission() override;
};

} // namespace game
