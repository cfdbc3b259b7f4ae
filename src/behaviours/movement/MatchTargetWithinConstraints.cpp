/*
 * Runs in LateUpdate so that it sees where the target ended up after the frame's Update calls, and
 * copies each axis on its own.
 */
#include "behaviours/movement/MatchTargetWithinConstraints.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace ZestLib {

void MatchTargetWithinConstraints::LateUpdate() {
    const engine::SceneObject* followed = target.Get();
    if (!followed) return;
    const engine::Vector3 goal = followed->GetTransform()->Position();
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 p = t->Position();
    // Outside the limits the axis holds its value instead of clamping: with MaxX 5, a target
    // jumping from 4 to 8 leaves x at 4. The limits themselves count as inside.
    if (MinX <= goal.x && goal.x <= MaxX) p.x = goal.x;
    if (MinY <= goal.y && goal.y <= MaxY) p.y = goal.y;
    t->SetPosition(p);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::MatchTargetWithinConstraints) {
    using T = ZestLib::MatchTargetWithinConstraints;
    type.Base<engine::Behaviour>()
        .Field("target", &T::target)
        .Field("MinX", &T::MinX)
        .Field("MaxX", &T::MaxX)
        .Field("MinY", &T::MinY)
        .Field("MaxY", &T::MaxY);
}
