// Transform: an object's local position, rotation and scale, and its cached place in the world.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace engine {

class RectTransform;

enum class Space { Self, World };

/// Every scene object has exactly one, made with it (a RectTransform on UI objects). The hierarchy itself
/// lives in SceneObject; the world matrices are cached and recomputed only after a change above them.
class Transform : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    Transform() = default;

    /// This transform as a RectTransform, or nullptr; cheaper than a cast.
    virtual RectTransform* AsRect() { return nullptr; }
    virtual const RectTransform* AsRect() const { return nullptr; }

    // Hierarchy, through the owning object.
    Transform* Parent() const;
    /// Moves under parent (nullptr: a root), keeping the world pose when worldPositionStays.
    /// A parent inside this transform's own subtree is refused and logged.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return Owner()->ChildCount(); }
    Transform* GetChild(int index) const;
    Transform* Root() const { return Owner()->Root()->GetTransform(); }
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const { return ancestor && Owner()->IsChildOf(ancestor->Owner()); }
    int GetSiblingIndex() const { return Owner()->GetSiblingIndex(); }
    void SetSiblingIndex(int index) { Owner()->SetSiblingIndex(index); }
    void SetAsFirstSibling() { Owner()->SetAsFirstSibling(); }
    void SetAsLastSibling() { Owner()->SetAsLastSibling(); }

    // Local pose, relative to the parent.
    virtual Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    /// Degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World pose.
    Vector3 Position() const { return LocalToWorldMatrix().Position(); }
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    /// The world scale, exact without skew (rotated non-uniform scales above give an approximation).
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    void SetRight(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), v)); }
    void SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), v)); }
    void SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    /// Rotation only: the length is kept.
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    /// Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocalMatrix().MultiplyVector(v); }

    /// Moves along this transform's own axes (Self) or the world's.
    void Translate(Vector3 delta, Space space = Space::Self);
    /// Euler degrees about this transform's own axes (Self) or the world's.
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

    /// Called by the object when it moved in the hierarchy: the cached world data is stale.
    void OnHierarchyChanged() { MarkDirty(); }
    /// Takes the local pose of the transform this one replaces.
    virtual void AdoptLocalPose(const Transform& from);

protected:
    /// Invalidates the cached world data here and down the subtree.
    void MarkDirty();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    /// Stale marker for a RectTransform's rectangle; kept here so one walk clears both caches.
    mutable bool layoutDirty_ = true;

private:
    void UpdateWorld() const;

    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Quaternion worldRotation_;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
};

} // namespace engine
