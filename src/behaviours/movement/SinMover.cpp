/*
 * Places the object from the game clock instead of adding up steps, so its place on the loop
 * depends only on the time and the fields.
 */
#include "behaviours/movement/SinMover.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

engine::Vector2 SinMover::Goal(double time) const {
    // Divided as double before narrowing, to keep precision at long run times. At speed 1.5 and
    // time 0.375, t is a quarter of pi, so the point is center.x + magnitude.x, center.y.
    const float t = static_cast<float>(time / speed) * 3.1415927f;
    return {center.x + std::sin(2 * t) * magnitude.x, center.y + std::cos(2 * t) * magnitude.y};
}

void SinMover::Update() {
    // Goal divides by speed.
    if (speed == 0) return;
    engine::Transform* node = Owner()->GetTransform();
    const engine::Vector2 goal = Goal(engine::Time::TimeSinceStart());
    engine::Vector3 p = node->Position();
    if (affectX) p.x = goal.x;
    if (affectY) p.y = goal.y;
    node->SetPosition(p);
}

ZS_REFLECT(SinMover) {
    using T = SinMover;
    type.Base<engine::Behaviour>()
        .Field("speed", &T::speed)
        .Field("center", &T::center)
        .Field("magnitude", &T::magnitude)
        .Field("affectX", &T::affectX)
        .Field("affectY", &T::affectY);
}
