/*
 * Captures a transform's local pose and writes it back later, so a moved part returns to its place
 * relative to its parent.
 */
#pragma once
// The rest pose of one wreck part.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

struct PartState {
    engine::Vector3 LocalPosition{0};
    engine::Vector3 LocalScale{1};
    engine::Quaternion LocalRotation{1, 0, 0, 0};
    engine::Ref<engine::Transform> Part;

    static PartState Of(engine::Transform& part) {
        // The values follow the order of the fields; reordering those would mix them up.
        return {part.localPosition(), part.localScale(), part.localRotation(), &part};
    }
    void Restore() const {
        engine::Transform* t = Part.Get();
        if (!t) return;
        t->SetLocalPosition(LocalPosition);
        t->SetLocalScale(LocalScale);
        t->SetLocalRotation(LocalRotation);
    }
};

} // namespace game
