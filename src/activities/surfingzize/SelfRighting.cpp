/*
 * Pushes a 2D body back towards upright and towards a target x in each physics step. Smoothing
 * works out where the angle and the position should be next, and the gap to the present value
 * becomes a torque or a force. The smoothing velocities carry over from step to step.
 */
#include "activities/surfingzize/SelfRighting.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace SurfinVuvir {

void SelfRighting::Awake() { rigidbody2D_.Reset(GetComponent<engine::Rigidbody2D>()); }

void SelfRighting::FixedUpdate() { Right(engine::Time::FixedDeltaTime()); }

void SelfRighting::Right(float t) {
    engine::Rigidbody2D* body = rigidbody2D_.Get();
    if (!body) {
        // Logged once only, since this runs in every physics step.
        if (!warned_) engine::Debug::LogError("SelfRighting needs a rigid body on its object; it does nothing", this);
        warned_ = true;
        return;
    }
    const engine::Transform* transform = Owner()->GetTransform();
    const float a = engine::Vector3::SignedAngle(engine::Vector3::Up(), transform->Up(), engine::Vector3::Forward());
    const float d = engine::Mathf::SmoothDampAngle(a, 0, rotationVelocity_, rotationSmoothTime, engine::Mathf::Infinity, t);
    // A tilt of 30 degrees smoothed to 29 gives -1 * 0.02 * 100 = -2 for a 0.02 s step: the torque
    // opposes the tilt.
    body->AddTorque((d - a) * t * rotationStrength);

    const float x = transform->Position().x;
    const float dx = engine::Mathf::SmoothDamp(x, targetX, xVelocity_, xSmoothTime, engine::Mathf::Infinity, t);
    body->AddForce({(dx - x) * t * xStrength, 0});
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::SelfRighting) {
    using T = SurfinVuvir::SelfRighting;
    type.Base<ZestLib::StateAction>()
        .Field("rotationStrength", &T::rotationStrength)
        .Field("rotationSmoothTime", &T::rotationSmoothTime)
        .Field("xStrength", &T::xStrength)
        .Field("targetX", &T::targetX)
        .Field("xSmoothTime", &T::xSmoothTime);
}
