/*
 * Cycles through a list of velocities, scaling each by the fixed or the random factor in force at
 * the moment of the call, so later factor changes leave earlier results alone.
 */
#include "activities/brightspot/BouncyObjectManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

engine::Vector2 BouncyObjectManager::GetNextVelocity() {
    if (velocities.empty()) {
        engine::Debug::LogWarning("BouncyObjectManager has no velocities; a bug stays still", this);
        return {};
    }
    // The list is public and may have become shorter since the last call.
    if (next_ >= velocities.size()) next_ = 0;
    const engine::Vector2 v = velocities[next_] * (useRandomSpeed ? randomVelocityMultiplier_ : velocityMultiplier);
    next_ = (next_ + 1) % velocities.size();
    return v;
}

// One draw serves all calls until the next: speed 3 gives a factor from 2 to 4.
void BouncyObjectManager::SetRandomVelocity(float speed) { randomVelocityMultiplier_ = engine::Random::Range(speed - 1, speed + 1); }

ZS_REFLECT(BouncyObjectManager) {
    using T = BouncyObjectManager;
    type.Base<engine::Behaviour>()
        .Field("velocityMultiplier", &T::velocityMultiplier)
        .Field("velocities", &T::velocities)
        .Field("useRandomSpeed", &T::useRandomSpeed)
        .Property("RandomVelocityMultiplier", &T::RandomVelocityMultiplier)
        .Method("GetNextVelocity", &T::GetNextVelocity)
        .Method("SetRandomVelocity", &T::SetRandomVelocity)
        .Method("SetVelocity", &T::SetVelocity);
}
