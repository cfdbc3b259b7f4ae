/*
 * Hands each LateUpdate's frame time to the derived rig's FollowTarget, even while target is
 * empty, so overrides must handle a null Target().
 */
#include "engine/camera/TargetFollower.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void TargetFollower::LateUpdate() { FollowTarget(Time::DeltaTime()); }

} // namespace engine

ZS_REFLECT(engine::TargetFollower) {
    using T = engine::TargetFollower;
    type.Base<engine::Behaviour>()
        .Field("target", &T::target)
        .Method("SetTarget", &T::SetTarget);
}
