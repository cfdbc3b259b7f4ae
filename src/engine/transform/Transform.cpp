/*
 * Keeps a pose relative to the parent and derives the world matrix and rotation from it on demand.
 * The hierarchy itself belongs to the owning scene objects, so parent, child and path lookups go
 * through them. World-space setters convert into the parent's space and end in the local setters,
 * which mark this node and those below it stale. Readers go through UpdateWorld, which refreshes
 * ancestors first. Local position is read and written through virtual calls, so RectTransform can
 * derive it from its layout instead.
 */
#include "engine/transform/Transform.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

namespace engine {

// Null means a root, for which local and world space are the same; the world setters and
// UpdateWorld rely on this.
Transform* Transform::Parent() const {
    SceneObject* p = Owner()->Parent();
    return p ? p->GetTransform() : nullptr;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* c = Owner()->GetChild(index);
    return c ? c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = Owner()->Find(path);
    return o ? o->GetTransform() : nullptr;
}

// With worldPositionStays the local values are recomputed to hold the world pose; otherwise this
// method leaves them alone and the object takes on the new parent's space.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    // A cycle would make the recursive walks up to the parent and down to the children endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("cannot parent a transform under itself or its own descendant", this);
        return;
    }
    // The world pose has to be read before the parent changes, since afterwards it would be
    // computed through the new parent.
    const Vector3 pos = Position();
    const Quaternion rot = Rotation();
    const Vector3 scale = LossyScale();
    Owner()->SetParent(parent ? parent->Owner() : nullptr);
    if (!worldPositionStays) return;
    const Transform* p = Parent();
    Vector3 local = scale;
    if (p) {
        const Vector3 ps = p->LossyScale();
        // A world scale of 2 under a parent scale of 4 becomes 0.5. A parent axis scaled to zero
        // gives 0 instead of a division by zero. Per-axis factors can't express skew, so under a
        // rotated, unevenly scaled parent the world scale may not be matched exactly.
        local = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0};
    }
    // Written straight to the field because the next call marks the node dirty for scale, position
    // and rotation together.
    localScale_ = local;
    SetPositionAndRotation(pos, rot);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

// Normalizing keeps the rotation free of scale, which TRS and the inverse used in LossyScale
// depend on.
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

// The rotation is stored first so that the virtual SetLocalPosition marks the subtree once for
// both changes.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localRotation_ = q.Normalized();
    SetLocalPosition(p);
}

void Transform::SetPosition(Vector3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// UpdateWorld computes world = parent * local, so local = inverse(parent) * world. With the parent
// at 90 degrees about y and a target of 120 about y, the local turn is 30.
void Transform::SetRotation(Quaternion q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

// Both values are converted before anything is stored, so the subtree is marked just once.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    const Transform* parent = Parent();
    if (parent) {
        p = parent->InverseTransformPoint(p);
        q = Quaternion::Inverse(parent->Rotation()) * q;
    }
    SetLocalPositionAndRotation(p, q);
}

// An unrotated node scaled by 3 under a parent scaled by 2 yields 6. Skew from rotated, unevenly
// scaled ancestors ends up off the diagonal and is dropped, so the result is then an
// approximation.
Vector3 Transform::LossyScale() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    // Undo the rotation; what stays on the diagonal is the scale.
    const Matrix4x4 s = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * m;
    return {s(0, 0), s(1, 1), s(2, 2)};
}

// The reference points at the cached member, which a later refresh overwrites; copy it to keep the
// old matrix across a change.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

// The inverse is built at the first request after a refresh, so nodes that are never asked for it
// don't pay for it. UpdateWorld must run before the flag is tested, because it is what sets
// inverseDirty_.
const Matrix4x4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.Inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

// Climbs recursively until it meets an ancestor that is up to date or a root, then builds each
// matrix on the way back.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Calls LocalPosition rather than reading the field, because a RectTransform computes it from
    // anchors and the parent's rectangle.
    const Matrix4x4 local = Matrix4x4::TRS(LocalPosition(), localRotation_, localScale_);
    if (const Transform* parent = Parent()) {
        localToWorld_ = parent->LocalToWorldMatrix() * local;
        // Rotation is carried separately because the matrix mixes it with scale. Normalizing at
        // each level stops rounding errors from growing down a deep hierarchy.
        worldRotation_ = (parent->Rotation() * localRotation_).Normalized();
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    // layoutDirty_ is left as it is; RectTransform::GetRect clears that flag when it recomputes
    // its rectangle.
    worldDirty_ = false;
    inverseDirty_ = true;
}

void Transform::MarkDirty() {
    // A stale node has only stale nodes below it, so the walk stops there.
    if (worldDirty_ && layoutDirty_) return;
    worldDirty_ = true;
    layoutDirty_ = true;
    for (auto& child : Owner()->Children()) child->GetTransform()->MarkDirty();
}

// A Self delta is first turned into a world direction, so both cases add in world space.
void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// The side of the multiplication picks the axes: q on the right turns about the object's own axes,
// q on the left about the world's. The Self case needs no parent conversion.
void Transform::Rotate(Vector3 euler, Space space) {
    const Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

// Turns the offset from the point as well as the orientation, so the distance to the point is
// kept. An object at (3, 0, 0) turned 180 degrees about y around (1, 0, 0) has the offset (2, 0,
// 0) and ends at (-1, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// Reads the position through the virtual getter, so a RectTransform source supplies its derived
// position. Just the local pose is taken: under different parents the world poses can differ.
void Transform::AdoptLocalPose(const Transform& from) {
    localPosition_ = from.LocalPosition();
    localRotation_ = from.localRotation_;
    localScale_ = from.localScale_;
    MarkDirty();
}

} // namespace engine

ZS_REFLECT(engine::Space) {
    type.Enum("Self", engine::Space::Self).Enum("World", engine::Space::World);
}

ZS_REFLECT(engine::Transform) {
    using engine::Transform;
    using engine::Vector3;
    // Properties given a getter alone, such as LossyScale, have no setter here. The cast on Rotate
    // selects the Euler overload, since the bare name is ambiguous.
    type.Base<engine::Component>()
        .Property("Parent", &Transform::Parent)
        .Property("ChildCount", &Transform::ChildCount)
        .Property("Root", &Transform::Root)
        .Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("Position", &Transform::Position, &Transform::SetPosition)
        .Property("Rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("LossyScale", &Transform::LossyScale)
        .Property("Right", &Transform::Right, &Transform::SetRight)
        .Property("Up", &Transform::Up, &Transform::SetUp)
        .Property("Forward", &Transform::Forward, &Transform::SetForward)
        .Method("SetParent", &Transform::SetParent)
        .Method("GetChild", &Transform::GetChild)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("TransformVector", &Transform::TransformVector)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Method("InverseTransformVector", &Transform::InverseTransformVector)
        .Method("Translate", &Transform::Translate)
        .Method("Rotate", static_cast<void (Transform::*)(Vector3, engine::Space)>(&Transform::Rotate))
        .Method("RotateAround", &Transform::RotateAround)
        .Method("LookAt", static_cast<void (Transform::*)(Vector3, Vector3)>(&Transform::LookAt));
}
