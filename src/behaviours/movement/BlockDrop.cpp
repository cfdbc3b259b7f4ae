/*
 * Runs one tween from wherever the object stands at start down to its landing height, keeping x
 * and z.
 */
#include "behaviours/movement/BlockDrop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

void BlockDrop::Start() {
    const engine::Transform* t = Owner()->GetTransform();
    const engine::Vector3 p = t->Position();
    // The scale is read once, here: a y scale of 3 with a ratio of 0.5 lands at y 1.5.
    engine::TweenRunner::Of(*GetWorld())
        .Move(Owner(), {p.x, t->LocalScale().y * yHeightRatio, p.z}, fallTime)
        .SetEase(fallType);
}

ZS_REFLECT(BlockDrop) {
    using T = BlockDrop;
    type.Base<engine::Behaviour>()
        .Field("fallTime", &T::fallTime)
        .Field("fallType", &T::fallType)
        .Field("yHeightRatio", &T::yHeightRatio);
}
