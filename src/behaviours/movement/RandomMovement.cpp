/*
 * Steps the object each frame towards a remembered goal and draws a new one from the box once that
 * is reached; `local` picks the space in which the position is both read and written.
 */
#include "behaviours/movement/RandomMovement.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void RandomMovement::Update() {
    if (!ShouldMove) return;
    engine::Transform* t = Owner()->GetTransform();
    const engine::Vector3 p = local ? t->LocalPosition() : t->Position();
    // Tested before the step, so a new goal is followed in the same frame. It takes the current z,
    // which keeps the wandering in x and y.
    if (engine::Vector3::Distance(p, goal_) < kArrived)
        goal_ = {engine::Random::Range(LowLimit.x, HighLimit.x),
                 engine::Random::Range(LowLimit.y, HighLimit.y), p.z};
    // Scaled by frame time: at speed 5 a frame of 0.02 s moves at most 0.1 units.
    const engine::Vector3 next = engine::Vector3::MoveTowards(p, goal_, speed * engine::Time::DeltaTime());
    if (local)
        t->SetLocalPosition(next);
    else
        t->SetPosition(next);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::RandomMovement) {
    using T = Tessel::Tidbits::RandomMovement;
    type.Base<engine::Behaviour>()
        .Field("ShouldMove", &T::ShouldMove)
        .Field("HighLimit", &T::HighLimit)
        .Field("LowLimit", &T::LowLimit)
        .Field("speed", &T::speed)
        .Field("local", &T::local)
        .Method("ToggleShouldMove", &T::ToggleShouldMove);
}
