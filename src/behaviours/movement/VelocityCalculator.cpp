#include "behaviours/movement/VelocityCalculator.h"

#include "behaviours/movement/MovementMath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void VelocityCalculator::Start() {
    positionLastFrame_ = movement::Xy(*Owner()->GetTransform());
}

void VelocityCalculator::Update() {
    const float dt = engine::Time::DeltaTime();
    // A frame without time (time scale 0) has no velocity of its own: the last one stays.
    if (dt <= 0) return;
    const engine::Vector2 now = movement::Xy(*Owner()->GetTransform());
    velocity = (now - positionLastFrame_) / dt;
    magnitude = velocity.Magnitude();
    positionLastFrame_ = now;
}

ZS_REFLECT(VelocityCalculator) {
    using T = VelocityCalculator;
    type.Base<engine::Behaviour>().Field("velocity", &T::velocity).Field("magnitude", &T::magnitude);
}
