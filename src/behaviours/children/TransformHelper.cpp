/*
 * Most calls act at once, either on the owner's transform or through TransformExtensions.
 * DestroyChildrenNextFrame is the exception: it only sets a flag and notes the frame, and Update
 * does the destroying once a later frame has come. Calls that take another object ignore null,
 * except SetParent, where null has a meaning.
 */
#include "behaviours/children/TransformHelper.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"

using ZestLib::TransformExtensions;

// The result is a snapshot of raw pointers: it does not follow later changes to the children and
// must not be used after they are destroyed.
std::vector<engine::Transform*> TransformHelper::GetChildren() const {
    std::vector<engine::Transform*> out;
    out.reserve(Owner()->Children().size());
    for (auto& child : Owner()->Children()) out.push_back(child->GetTransform());
    return out;
}

void TransformHelper::SetParent(engine::Transform* newParent) { Owner()->GetTransform()->SetParent(newParent, true); }

void TransformHelper::AdoptChild(engine::Transform* other) {
    if (other) other->SetParent(Owner()->GetTransform(), true);
}

void TransformHelper::AdoptChild(engine::SceneObject* other) {
    // The null test must come before GetTransform is called on the object.
    if (other) AdoptChild(other->GetTransform());
}

void TransformHelper::DestroyChildren() { TransformExtensions::DestroyChildren(Owner()); }

void TransformHelper::DestroyChildrenNextFrame() {
    _destroyChildrenNextFrame = true;
    // A second call before the pending Update moves the mark: marked in frame 10 and again in
    // frame 11 ahead of Update, the children go in frame 12.
    markedFrame_ = engine::Time::FrameCount();
}

void TransformHelper::Update() {
    // The frame test matters when the mark is set ahead of this Update in the same frame: marked
    // in frame 10, the Update of frame 10 returns and that of frame 11 goes on.
    if (!_destroyChildrenNextFrame || engine::Time::FrameCount() <= markedFrame_) return;
    _destroyChildrenNextFrame = false;
    // The children are looked up now, so one added since the mark is destroyed too.
    DestroyChildren();
}

void TransformHelper::ShowRandomChild() { TransformExtensions::ShowRandomChild(Owner()); }

void TransformHelper::DisableChildren() { TransformExtensions::DisableChildren(Owner()); }

// Replaces the whole rotation, so any turn about x or y is lost.
void TransformHelper::SetRotation(float degrees) { Owner()->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 0, degrees)); }

void TransformHelper::MatchPositionX(engine::Transform* other) {
    if (other) TransformExtensions::SetPositionX(Owner()->GetTransform(), other->Position().x);
}

void TransformHelper::SetScaleX(float xScale) {
    engine::Transform* t = Owner()->GetTransform();
    // Changes a copy of the local scale, so that y and z keep their values.
    engine::Vector3 s = t->LocalScale();
    s.x = xScale;
    t->SetLocalScale(s);
}

ZS_REFLECT(TransformHelper) {
    using T = TransformHelper;
    // AdoptChild is registered once per overload; the casts choose which, as its bare address
    // would be ambiguous.
    type.Base<engine::Behaviour>()
        .Method("GetChildren", &T::GetChildren)
        .Method("SetParent", &T::SetParent)
        .Method("UnParent", &T::UnParent)
        .Method("AdoptChild", static_cast<void (T::*)(engine::Transform*)>(&T::AdoptChild))
        .Method("AdoptChild", static_cast<void (T::*)(engine::SceneObject*)>(&T::AdoptChild))
        .Method("DestroyChildren", &T::DestroyChildren)
        .Method("DestroyChildrenNextFrame", &T::DestroyChildrenNextFrame)
        .Method("ShowRandomChild", &T::ShowRandomChild)
        .Method("DisableChildren", &T::DisableChildren)
        .Method("SetRotation", &T::SetRotation)
        .Method("MatchPositionX", &T::MatchPositionX)
        .Method("SetScaleX", &T::SetScaleX);
}
