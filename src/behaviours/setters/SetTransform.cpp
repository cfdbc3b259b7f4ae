/*
 * Writes the stored position, rotation or scale to the own transform, each by its own call, so one
 * can be applied without touching the others.
 */
#include "behaviours/setters/SetTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void SetTransform::SetPosition() {
    engine::Transform* t = Owner()->GetTransform();
    // The flag is read at each call, so changing it switches the space of the next call only; an
    // object already placed does not move.
    if (IsLocalPosition) t->SetLocalPosition(Position);
    else t->SetPosition(Position);
}

void SetTransform::SetRotation() {
    engine::Transform* t = Owner()->GetTransform();
    if (isLocalEulerAngles) t->SetLocalEulerAngles(EulerAngles);
    else t->SetEulerAngles(EulerAngles);
}

// Scale has no initial value in this class, so it should be set before this call.
void SetTransform::SetScale() { Owner()->GetTransform()->SetLocalScale(Scale); }

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::SetTransform) {
    using T = Tessel::Tidbits::SetTransform;
    type.Base<engine::Behaviour>()
        .Field("Position", &T::Position)
        .Field("IsLocalPosition", &T::IsLocalPosition)
        .Field("EulerAngles", &T::EulerAngles)
        .Field("isLocalEulerAngles", &T::isLocalEulerAngles)
        .Field("Scale", &T::Scale)
        .Method("SetPosition", &T::SetPosition)
        .Method("SetRotation", &T::SetRotation)
        .Method("SetScale", &T::SetScale);
}
