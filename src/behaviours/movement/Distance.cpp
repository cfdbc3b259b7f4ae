/*
 * Polls both transforms each frame and stores the result in a field, so a reader sees the value of
 * the last Update.
 */
#include "behaviours/movement/Distance.h"

#include "engine/reflect/Reflect.h"

void Distance::Update() {
    const engine::Transform* a = target1.Get();
    const engine::Transform* b = target2.Get();
    if (!a || !b) {
        distance = 0;
        return;
    }
    // z is dropped before measuring, so depth adds nothing.
    const engine::Vector3 d = a->Position() - b->Position();
    distance = engine::Vector2{d.x, d.y}.Magnitude();
}

ZS_REFLECT(Distance) {
    using T = Distance;
    type.Base<engine::Behaviour>()
        .Field("target1", &T::target1)
        .Field("target2", &T::target2)
        .Field("distance", &T::distance);
}
