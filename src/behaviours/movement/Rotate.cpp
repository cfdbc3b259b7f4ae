/*
 * Turns the object in its own space by axis times speed times frame time: axis (0, 0, 1) at speed
 * 90 makes a quarter turn per second.
 */
#include "behaviours/movement/Rotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void Rotate::Update() {
    Owner()->GetTransform()->Rotate(axis * (speed * engine::Time::DeltaTime()), engine::Space::Self);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::Rotate) {
    using T = Tessel::Tidbits::Rotate;
    type.Base<engine::Behaviour>().Field("speed", &T::speed).Field("axis", &T::axis);
}
