/*
 * Takes whatever touches the trigger out of the train first and destroys it second, because
 * RemoveCar needs the car's body to find the joint coupled to it.
 */
#include "activities/readingrailroad/EndLine.h"

#include "activities/readingrailroad/ReadingRailroad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void EndLine::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::SceneObject* car = other->Owner();
    if (auto* railroad = controller.Get()) railroad->RemoveCar(car);
    GetWorld()->Destroy(car);
}

ZS_REFLECT(EndLine) { type.Base<engine::Behaviour>().Field("controller", &EndLine::controller); }
