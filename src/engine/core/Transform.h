#pragma once
// Placement of a GameObject: local position, rotation and scale relative to the parent, with the
// world placement derived (cached, refreshed when a local value up the chain changes).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform final : public Component {
public:
    explicit Transform(GameObject& owner) : Component(owner) {}

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vector3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    Vector3 forward() const { return rotation() * math::Forward; }
    Vector3 right() const { return rotation() * math::Right; }
    Vector3 up() const { return rotation() * math::Up; }
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = math::Up);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
    Vector3 InverseTransformPoint(const Vector3& p) const {
        return Vector3(worldToLocalMatrix() * Vector4(p, 1));
    }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    Transform* parent() const { return _parent; }
    Transform& root();
    // Moves this object under `parent` (nullptr: to the top of its scene). With worldPositionStays
    // the world placement is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children[static_cast<std::size_t>(i)]; }
    const std::vector<Transform*>& children() const { return _children; }
    // Changes whenever this transform's world placement may have changed (its own or a parent's
    // move), so a cache of it can tell when to look again: read it before reading the placement.
    std::uint32_t Version() const { return _version; }
    // Room for this many children, for a node that is given and loses children during play.
    void ReserveChildren(std::size_t n) { _children.reserve(n); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;
    Transform* Find(std::string_view childName) const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // Refreshed together with the matrix; rotation and scale are walked up the chain as before, so
    // the cached values are the same numbers the walk always gave.
    void Refresh() const;
    mutable Matrix4 _localToWorld{1};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _lossyScale{1};
    mutable bool _dirty = true;
    std::uint32_t _version = 0;
};

} // namespace engine
