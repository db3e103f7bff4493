#pragma once
// Something the visibility system culls: a bounding sphere, and the slot the system keeps it in.
#include "engine/math/Math.h"

namespace game {

class IVisibilityItem {
public:
    virtual ~IVisibilityItem() = default;
    virtual float VisibilityRadius() const = 0;
    virtual engine::Vector3 Position() const = 0;
    virtual int VisibilityIndex() const = 0;
    virtual void SetVisibilityIndex(int index) = 0;
};

} // namespace game
