/*
 * Derives speed, acceleration and jerk in turn from the change since the previous step, then
 * compares the old and new jerk with the threshold. The public fields carry these measures from
 * one step to the next, so writing to them changes the next result.
 */
#include "behaviours/movement/JerkEvents.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

void JerkEvents::Start() {
    // Without this the first step would count the way from the field's initial value as movement.
    positionLastFrame_ = Owner()->GetTransform()->Position();
}

void JerkEvents::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    // A step without time measures nothing: the last values stay.
    if (dt <= 0) return;
    deltaTime = dt;
    const engine::Vector3 p = Owner()->GetTransform()->Position();
    // With dt 0.5 and nothing measured before, a move of 1 gives speed 2, acceleration 4 and jerk
    // 8.
    const float speed = std::abs((p - positionLastFrame_).Magnitude() / dt);
    const float acceleration = std::abs((speed - speedLastFrame) / dt);
    const float jerk = std::abs((acceleration - accelerationLastFrame) / dt);
    // Fires on the crossing only, not while the jerk stays above. Jerk is never negative and the
    // tests are strict, so a threshold of 0 raises neither event.
    if (jerkLastFrame < jerkThreshold && jerkThreshold < jerk)
        ZestLib::EventExtensions::SafeInvoke(jerkThresholdExceeded);
    if (jerkThreshold < jerkLastFrame && jerk < jerkThreshold)
        ZestLib::EventExtensions::SafeInvoke(jerkThresholdUnderseeded);
    // Stored after the events, so their handlers still read the previous step's measures.
    positionLastFrame_ = p;
    speedLastFrame = speed;
    accelerationLastFrame = acceleration;
    jerkLastFrame = jerk;
}

ZS_REFLECT(JerkEvents) {
    using T = JerkEvents;
    type.Base<engine::Behaviour>()
        .Field("jerkThreshold", &T::jerkThreshold)
        .Field("jerkThresholdExceeded", &T::jerkThresholdExceeded)
        .Field("jerkThresholdUnderseeded", &T::jerkThresholdUnderseeded)
        .Field("deltaTime", &T::deltaTime)
        .Field("_speedLastFrame", &T::speedLastFrame)
        .Field("_accelerationLastFrame", &T::accelerationLastFrame)
        .Field("_jerkLastFrame", &T::jerkLastFrame);
}
