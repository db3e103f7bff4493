/*
 * Keeps a tree of placements: local values are stored, while the world matrix, rotation and scale
 * are worked out on demand and cached. A setter changes a local value and marks the subtree dirty;
 * the next world read that needs the cache refreshes the node after its ancestors. World setters
 * convert into the parent's space and then use the local setters. Reparenting moves the node
 * between sibling lists or the scene's root list and marks it dirty too.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Refresh reads the parent's matrix, which cleans the ancestors first, so a clean node never sits
// under a dirty one. That is what lets the walk stop early.
void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already, so the walk can stop there.
    if (_dirty) return;
    _dirty = true;
    ++_version;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    // Clearing the flag gets MarkDirty past its early return, so the version moves on every call.
    // A node without a parent may still be dirty from its last change, since position(),
    // rotation() and lossyScale() answer from its local values without a refresh.
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = q;
    _dirty = false;
    MarkDirty();
}

void Transform::Refresh() const {
    // Translation · rotation · scale written out, and the parent's matrix met as the affine one it is:
    // the products and sums the general 4×4 forms make, without their multiplications by 0 and 1.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    const Vector4 x(r[0] * _localScale.x, 0), y(r[1] * _localScale.y, 0), z(r[2] * _localScale.z, 0);
    if (_parent) {
        const Matrix4& p = _parent->localToWorldMatrix();
        _localToWorld[0] = p[0] * x[0] + p[1] * x[1] + p[2] * x[2];
        _localToWorld[1] = p[0] * y[0] + p[1] * y[1] + p[2] * y[2];
        _localToWorld[2] = p[0] * z[0] + p[1] * z[1] + p[2] * z[2];
        _localToWorld[3] = p[0] * _localPosition.x + p[1] * _localPosition.y + p[2] * _localPosition.z + p[3];
    } else {
        _localToWorld = Matrix4(x, y, z, Vector4(_localPosition, 1));
    }
    Quaternion q = _localRotation;
    Vector3 s = _localScale;
    // Scales multiply axis by axis with no regard to rotation: 2 under a parent of 3 gives 6.
    for (const Transform* p = _parent; p; p = p->_parent) {
        q = p->_localRotation * q;
        s *= p->_localScale;
    }
    _worldRotation = q;
    _lossyScale = s;
    _dirty = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (_dirty) Refresh();
    return _localToWorld;
}

Vector3 Transform::position() const {
    if (!_parent) return _localPosition;
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    if (!_parent) return _localRotation;
    if (_dirty) Refresh();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    if (_dirty) Refresh();
    return _lossyScale;
}

void Transform::SetPosition(const Vector3& p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    // With w = 1 the inverse also undoes the parent's translation: under an unrotated parent at x
    // = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(Vector3(glm::inverse(_parent->localToWorldMatrix()) * Vector4(p, 1)));
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->rotation()) * q) : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 d = worldTarget - position();
    // The bound is on the squared length: a target closer than 1e-6 gives no usable direction, and
    // the rotation stays.
    if (math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this node, so a transform counts as its own child; SetParent relies on
    // that to refuse parenting a node to itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after the removal: with children A, B, C, moving A to 2 gives B, C,
    // A, and so does any larger index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform:: Cannot parent an object under its own child; reparent the child first");
        return;
    }
    // World values are read before relinking, because the getters go through _parent.
    Vector3 worldPos{0}, worldScale{1};
    Quaternion worldRot{1, 0, 0, 0};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    GameObject& go = gameObject();
    if (_parent) {
        auto& s = _parent->_children;
        s.erase(std::find(s.begin(), s.end(), this));
    } else {
        go.scene().RemoveRoot(&go);
    }
    _parent = newParent;
    if (newParent)
        newParent->_children.push_back(this);
    else
        go.scene().AddRoot(&go);
    if (worldPositionStays) {
        if (newParent) {
            _localPosition = Vector3(glm::inverse(newParent->localToWorldMatrix()) * Vector4(worldPos, 1));
            _localRotation = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
            Vector3 ps = newParent->lossyScale();
            // A zero parent scale on an axis can't be divided out, so that axis becomes 0.
            // Otherwise world 6 under a parent of 3 gives local 2.
            _localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    _dirty = false;
    MarkDirty();
    // Runs after the links are set, with the active state the object now inherits from above.
    go.RefreshActive(newParent ? newParent->gameObject().activeInHierarchy() : !go._floating);
}

} // namespace engine
