/*
 * Copies a place's position and scale onto sparkle objects and then activates them. Both public
 * methods look the place up by number first and stop when there is none, so a bad number logs a
 * warning and moves nothing.
 */
#include "activities/doitdudiv/DoItDudivParticle.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <string>

engine::Transform* DoItDudivParticle::Place(int number) {
    // Numbers count from 0: with three places 0 to 2 are valid, while 3, -1 or an unset entry give
    // null.
    engine::Transform* place = number >= 0 && number < static_cast<int>(transforms.size()) ? transforms[static_cast<std::size_t>(number)].Get() : nullptr;
    if (!place) engine::Debug::LogWarning("DoItDudivParticle: no place " + std::to_string(number), this);
    return place;
}

// The place must not be null; both callers check it.
void DoItDudivParticle::Show(engine::SceneObject* object, const engine::Transform* place) {
    if (!object) return;
    engine::Transform* t = object->GetTransform();
    t->SetPosition(place->Position());
    t->SetLocalScale(place->LocalScale());
    // Activated last, so the object appears already at its place.
    object->SetActive(true);
}

void DoItDudivParticle::PlayParticle(int number) {
    engine::Transform* place = Place(number);
    if (place && !particle.empty()) Show(particle.front().Get(), place);
}

void DoItDudivParticle::PlayMultParticles(int number) {
    engine::Transform* place = Place(number);
    if (!place) return;
    for (auto& p : particle) Show(p.Get(), place);
}

ZS_REFLECT(DoItDudivParticle) {
    using T = DoItDudivParticle;
    type.Base<engine::Behaviour>()
        .Field("particle", &T::particle)
        .Field("transforms", &T::transforms)
        .Method("PlayParticle", &T::PlayParticle)
        .Method("PlayMultParticles", &T::PlayMultParticles);
}
