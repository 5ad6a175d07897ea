// Position, rotation and scale of a game object, and its place in the
// hierarchy. World values are cached and recomputed only after a change above.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& value);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& value);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(const Vector3& value);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& value) { set_localRotation(Quaternion::Euler(value)); }

    // Inline, as every spline query and route step reads them: the world
    // matrix is recomputed only after a change.
    Vector3 position() const {
        const Matrix4x4& m = localToWorldMatrix();
        return Vector3(m.m[12], m.m[13], m.m[14]);
    }
    void set_position(const Vector3& value);
    Quaternion rotation() const {
        if (rotationDirty_) RecomputeRotation();
        return worldRotation_;
    }
    void set_rotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& value) { set_rotation(Quaternion::Euler(value)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void set_right(const Vector3& value) { set_rotation(Quaternion::FromToRotation(Vector3::right(), value)); }
    void set_up(const Vector3& value) { set_rotation(Quaternion::FromToRotation(Vector3::up(), value)); }
    void set_forward(const Vector3& value) { set_rotation(Quaternion::LookRotation(value)); }

    const Matrix4x4& localToWorldMatrix() const {
        if (dirty_) RecomputeWorld();
        return localToWorld_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform* relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    void set_parent(Transform* value) { SetParent(value, true); }
    // Moves this object under `parent` (null: to the root of the parent's scene,
    // or its own). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;

    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;
    // True for itself and for any descendant of `parent`.
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    bool hasChanged = false;

private:
    friend class GameObject;
    friend class World;
    friend class Scene;

    void MarkDirty();
    // The list that owns this transform's game object: its parent's children or
    // its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwningList() const;
    // The world matrix and the world rotation are cached apart, so that
    // reading matrices down a chain never multiplies rotations nobody asked
    // for. A dirty transform's descendants are dirty too: MarkDirty walks the
    // subtree, and each recomputation asks its parent first.
    void RecomputeWorld() const;
    void RecomputeRotation() const;

    // The flags and the children sit beside hasChanged, so that marking a
    // subtree touches one cache line of each transform.
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;

    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
};

}  // namespace engine
