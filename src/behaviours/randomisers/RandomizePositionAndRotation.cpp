/*
 * Draws a position, a rotation or both for the object, at start or on request. Each placed
 * position goes into a list held by shared pointer, and with avoidance on TooClose checks new
 * draws against it. Handing several components the same list makes them keep clear of each other.
 */
#include "behaviours/randomisers/RandomizePositionAndRotation.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <utility>

using engine::Random;
using engine::Vector3;

void RandomizePositionAndRotation::Start() {
    if (randomizeOnStart) Randomize();
}

// Stops at the first used place that is too near. A distance of exactly avoidableDistance is
// allowed, and an empty list rejects nothing.
bool RandomizePositionAndRotation::TooClose(Vector3 p) const {
    for (const Vector3& used : *usedPositions_)
        if (Vector3::Distance(used, p) < avoidableDistance) return true;
    return false;
}

void RandomizePositionAndRotation::Randomize() {
    engine::Transform* t = Owner()->GetTransform();
    if (randomizePosition) {
        // Drawn places take the object's own z, so used places at another depth count as farther
        // away.
        const float z = t->Position().z;
        Vector3 p;
        for (int draw = 1;; ++draw) {
            p = {Random::Range(positionMin.x, positionMax.x), Random::Range(positionMin.y, positionMax.y), z};
            // The draw limit is tested before the distance, so the tenth draw is accepted
            // unchecked and the loop ends even in a crowded box.
            if (!avoidOtherRandomValues || draw == kMaxDraws || !TooClose(p)) break;
        }
        t->SetPosition(p);
        // Recorded even with avoidance off, so that components sharing the list can still avoid
        // this place.
        usedPositions_->push_back(p);
    }
    if (randomizeRotation)
        t->SetEulerAngles({Random::Range(rotationMin.x, rotationMax.x), Random::Range(rotationMin.y, rotationMax.y),
                           Random::Range(rotationMin.z, rotationMax.z)});
}

// Clears the list in place, which empties it for every component sharing it.
void RandomizePositionAndRotation::ResetUsedPositions() { usedPositions_->clear(); }

void RandomizePositionAndRotation::ResetUsedPositions(std::shared_ptr<PositionList> initValues) {
    if (!initValues) {
        ResetUsedPositions();
        return;
    }
    // Only this component switches lists; others holding the previous one keep it. Places already
    // in the new list count as used.
    usedPositions_ = std::move(initValues);
}

ZS_REFLECT(RandomizePositionAndRotation) {
    using T = RandomizePositionAndRotation;
    // The usedPositions property returns a copy, so changing it does not affect the avoidance.
    type.Base<engine::Behaviour>()
        .Field("positionMin", &T::positionMin)
        .Field("positionMax", &T::positionMax)
        .Field("rotationMin", &T::rotationMin)
        .Field("rotationMax", &T::rotationMax)
        .Field("randomizePosition", &T::randomizePosition)
        .Field("randomizeRotation", &T::randomizeRotation)
        .Field("randomizeOnStart", &T::randomizeOnStart)
        .Field("avoidOtherRandomValues", &T::avoidOtherRandomValues)
        .Field("avoidableDistance", &T::avoidableDistance)
        .Property("usedPositions", [](T& self) { return *self.UsedPositions(); })
        .Method("Randomize", &T::Randomize)
        .Method("ResetUsedPositions", static_cast<void (T::*)()>(&T::ResetUsedPositions));
}
