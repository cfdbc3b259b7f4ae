/*
 * Carries its object across the scene with a small random drift in height and reacts as it crosses
 * two points on the way. Awake fetches the animator and the attacker and takes a drawing order
 * from a shared counter. Update moves the object first, then compares the old and new x with the
 * surfacing and miss points, and last tests the exit and destroy distances.
 */
#include "activities/surfingzize/Whale.h"

#include "activities/surfingzize/Attacker.h"
#include "activities/surfingzize/Creatures.h"

#include "behaviours/counters/Incrementor.h"
#include "foundation/extensions/EventExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"

#include <algorithm>

void Whale::Awake() {
    animator_.Reset(GetComponentInChildren<engine::Animator>(true));
    attacker_.Reset(GetComponent<Attacker>());
    // Later whales are drawn in front of earlier ones.
    if (auto* group = GetComponent<engine::SortingGroup>(); group && incrementer) {
        // Read before the increment, so this whale keeps the present count and the next one sees
        // the changed value.
        group->SetSortingOrder(incrementer->value);
        incrementer->Increment();
    }
}

void Whale::Update() {
    engine::Transform* t = Owner()->GetTransform();
    const float s = surfing::ScaleSign(*Owner());
    const float dt = engine::Time::DeltaTime();
    const engine::Vector3 p = t->Position();
    const float x = p.x + s * xSpeed * dt;
    // The drift is a fresh random speed in each frame, and the clamp keeps the height within minY
    // to maxY however the steps add up.
    const float y = std::clamp(p.y + engine::Random::Range(-yVariance, yVariance) * dt, minY, maxY);
    t->SetPosition({x, y, p.z});

    // The two points mirror each other about surfaceAtX and swap with the sign. With surfaceAtX 1
    // and surfaceDistance 4, a sign of 1 surfaces at 4 and misses at -2; a sign of -1 does the
    // reverse.
    const float surfaceAt = surfaceAtX + (surfaceDistance - surfaceAtX) * s;
    if (surfing::Passed(p.x, x, surfaceAt) && animator_) animator_->SetTrigger("ShouldSurface");
    const float missAt = surfaceAtX - (surfaceDistance - surfaceAtX) * s;
    // A whale whose attacker has already caused a death does not count as a miss; one without an
    // attacker does.
    if (surfing::Passed(p.x, x, missAt) && !(attacker_ && attacker_->HasInflictedDeath()))
        ZestLib::EventExtensions::SafeInvoke(onMissed);

    // With a positive scale and an xSpeed of -2, x falls, the event is raised once below -8, and
    // the object is destroyed below -15 by default.
    if (!hasExited_ && ((s > 0 && x < -exitedDistance) || (s < 0 && x > exitedDistance))) {
        hasExited_ = true;
        ZestLib::EventExtensions::SafeInvoke(onExited);
    }
    if ((s > 0 && x < -destroyDistance) || (s < 0 && x > destroyDistance)) GetWorld()->Destroy(Owner());
}

ZS_REFLECT(Whale) {
    using T = Whale;
    type.Base<engine::Behaviour>()
        .Field("maxY", &T::maxY)
        .Field("minY", &T::minY)
        .Field("xSpeed", &T::xSpeed)
        .Field("yVariance", &T::yVariance)
        .Field("surfaceDistance", &T::surfaceDistance)
        .Field("surfaceAtX", &T::surfaceAtX)
        .Field("exitedDistance", &T::exitedDistance)
        .Field("destroyDistance", &T::destroyDistance)
        .Field("onExited", &T::onExited)
        .Field("onMissed", &T::onMissed)
        .Field("incrementer", &T::incrementer)
        .Property("HasExited", &T::HasExited);
}
