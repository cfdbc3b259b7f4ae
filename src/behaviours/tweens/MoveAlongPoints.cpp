/*
 * Sends an object through its points as one spline tween, so there is one completion for the whole
 * path rather than one per stretch. StartMovement builds the control list and starts the tween,
 * whose end raises onMovementComplete; a single point has no path, so the wait in CompleteAfter
 * stands in for it. Cancel reaches the tween but not that wait.
 */
#include "behaviours/tweens/MoveAlongPoints.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace Tessel::Tidbits {

using ZestLib::EventExtensions;

void MoveAlongPoints::StartMovement() {
    const std::size_t n = movementPoints.size();
    if (n == 0) return;
    engine::SceneObject* o = Owner();
    if (n == 1) {
        o->SetActive(true);
        o->GetTransform()->SetPosition(movementPoints[0]);
        StartRoutine(CompleteAfter(2 * timePerSegment));
        return;
    }
    // The first and last points again as the spline's end controls.
    std::vector<engine::Vector3> spline;
    // Points A, B, C become A, A, B, C, C: five entries but still two stretches, so at the default
    // the tween lasts 0.2 × 2 = 0.4 seconds.
    spline.reserve(n + 2);
    spline.push_back(movementPoints.front());
    spline.insert(spline.end(), movementPoints.begin(), movementPoints.end());
    spline.push_back(movementPoints.back());
    o->GetTransform()->SetPosition(movementPoints.front());
    engine::TweenRunner::Of(*o->GetWorld())
        .Spline(o, std::move(spline), timePerSegment * static_cast<float>(n - 1))
        .OnComplete([self = engine::Ref<MoveAlongPoints>(this)] {
            if (auto* me = self.Get()) EventExtensions::SafeInvoke(me->onMovementComplete);
        });
    // Listeners find the object already at its first point. Activating it comes last, so an
    // inactive object doesn't appear at its old place.
    EventExtensions::SafeInvoke(onMovementStarted);
    o->SetActive(true);
}

void MoveAlongPoints::Cancel() {
    engine::TweenRunner::Of(*Owner()->GetWorld()).CancelAll(Owner());
    // Raised on every call, even when no tween was running.
    EventExtensions::SafeInvoke(onMovementCancelled);
}

engine::Routine MoveAlongPoints::CompleteAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    EventExtensions::SafeInvoke(onMovementComplete);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::MoveAlongPoints) {
    using T = Tessel::Tidbits::MoveAlongPoints;
    type.Base<engine::Behaviour>()
        .Field("movementPoints", &T::movementPoints)
        .Field("timePerSegment", &T::timePerSegment)
        .Field("onMovementStarted", &T::onMovementStarted)
        .Field("onMovementComplete", &T::onMovementComplete)
        .Field("onMovementCancelled", &T::onMovementCancelled)
        .Method("StartMovement", &T::StartMovement)
        .Method("Cancel", &T::Cancel);
}
