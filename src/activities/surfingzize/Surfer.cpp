/*
 * Knocks the rider off the board once and removes both after a delay. Die guards against repeats
 * and starts the Fall routine, which detaches the rider, hands it to physics, raises the event,
 * waits and then destroys the two objects.
 */
#include "activities/surfingzize/Surfer.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

void Surfer::Die() {
    if (isDead) return;
    if (surfer) StartRoutine(Fall());
    // Set without a rider as well; then no fall starts, died is not raised and the board stays.
    isDead = true;
}

engine::Routine Surfer::Fall() {
    // Everything is checked by handle: the scene may have removed the rider or the board first.
    engine::Ref<engine::SceneObject> rider(surfer ? surfer->Owner() : nullptr);
    engine::Ref<engine::SceneObject> board(Owner());
    if (!rider) co_return;

    if (engine::SceneObject* holder = rider->Parent())
        for (auto* animator : holder->GetComponentsInChildren<engine::Animator>())
            if (animator->IsActiveAndEnabled()) {
                // Only the first running animator under the rider's holder is stopped. The search
                // has to precede the change of parent, which would make it start from another
                // object.
                animator->SetEnabled(false);
                break;
            }

    engine::Transform* t = rider->GetTransform();
    // The pose is saved before the change of parent and written back after it, so the rider does
    // not jump as it becomes the board's sibling.
    const engine::Vector3 at = t->Position();
    const engine::Quaternion turned = t->Rotation();
    rider->SetParent(Owner()->Parent());
    t->SetPositionAndRotation(at, turned);

    auto* body = rider->GetComponent<engine::Rigidbody2D>();
    if (!body) body = rider->AddComponent<engine::Rigidbody2D>();
    const int layer = engine::LayerMask::NameToLayer(deathLayer);
    if (layer < 0)
        engine::Debug::LogError("Surfer: no physics layer named \"" + deathLayer + "\"; the rider keeps its layer", this);
    else
        rider->SetLayer(layer);
    // The push comes after the lookup above, so there is a body to take it whether or not the
    // rider already had one.
    body->AddForce({kFallImpulseX, kFallImpulseY}, engine::ForceMode2D::Impulse);
    ZestLib::EventExtensions::SafeInvoke(died);

    co_await engine::WaitForSeconds{deathTime};
    if (board) GetWorld()->Destroy(board.Get());
    if (rider) GetWorld()->Destroy(rider.Get());
}

ZS_REFLECT(Surfer) {
    using T = Surfer;
    type.Base<engine::Behaviour>()
        .Field("surfer", &T::surfer)
        .Field("died", &T::died)
        .Field("deathTime", &T::deathTime)
        .Field("deathLayer", &T::deathLayer)
        .Field("isDead", &T::isDead)
        .Method("Die", &T::Die);
}
