/*
 * Draws one entry of the list, switches every listed object off and then switches the drawn one
 * on.
 */
#include "behaviours/randomisers/RandActivator.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void RandActivator::ActivateRandom() {
    if (objectsToActivate.empty()) return;
    // The upper bound is exclusive, so k is a valid index.
    const int k = engine::Random::Range(0, static_cast<int>(objectsToActivate.size()));
    for (auto& entry : objectsToActivate)
        if (engine::SceneObject* o = entry.Get()) o->SetActive(false);
    // Comes last so that an object listed twice still ends up on.
    if (engine::SceneObject* chosen = objectsToActivate[static_cast<std::size_t>(k)].Get()) chosen->SetActive(true);
}

ZS_REFLECT(RandActivator) {
    type.Base<engine::Behaviour>()
        .Field("objectsToActivate", &RandActivator::objectsToActivate)
        .Method("ActivateRandom", &RandActivator::ActivateRandom);
}
