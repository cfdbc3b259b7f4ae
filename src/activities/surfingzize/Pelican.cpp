/*
 * Moves its object sideways at a steady speed while its height eases towards a random target that
 * is replaced once nearly reached. Start picks the first target, and Update does the rest from the
 * sign of the object's scale.
 */
#include "activities/surfingzize/Pelican.h"

#include "activities/surfingzize/Creatures.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

void Pelican::PickYTarget() { yTarget_ = engine::Random::Range(minY, maxY); }

void Pelican::Update() {
    engine::Transform* t = Owner()->GetTransform();
    const float s = surfing::ScaleSign(*Owner());
    const float dt = engine::Time::DeltaTime();
    const engine::Vector3 p = t->Position();
    const float x = p.x + s * xSpeed * dt;
    // The velocity is kept between frames and across a change of target, so the climb or dive
    // bends instead of jerking.
    const float y = engine::Mathf::SmoothDamp(p.y, yTarget_, yVelocity_, ySmoothTime, ySmoothMaxSpeed, dt);
    t->SetPosition({x, y, p.z});
    if (std::fabs(y - yTarget_) < kReachedDistance) PickYTarget();

    // With a distance of 8, a positive sign exits above 8 and a negative one below -8; the flag
    // limits the event to one raise.
    if (!hasExited_ && ((s < 0 && x < -exitedDistance) || (s > 0 && x > exitedDistance))) {
        hasExited_ = true;
        ZestLib::EventExtensions::SafeInvoke(onExited);
    }
    if ((s < 0 && x < -destroyDistance) || (s > 0 && x > destroyDistance)) GetWorld()->Destroy(Owner());
}

ZS_REFLECT(Pelican) {
    using T = Pelican;
    type.Base<engine::Behaviour>()
        .Field("maxY", &T::maxY)
        .Field("minY", &T::minY)
        .Field("ySmoothTime", &T::ySmoothTime)
        .Field("ySmoothMaxSpeed", &T::ySmoothMaxSpeed)
        .Field("xSpeed", &T::xSpeed)
        .Field("exitedDistance", &T::exitedDistance)
        .Field("destroyDistance", &T::destroyDistance)
        .Field("onExited", &T::onExited)
        .Method("PickYTarget", &T::PickYTarget)
        .Property("YTarget", &T::YTarget);
}
