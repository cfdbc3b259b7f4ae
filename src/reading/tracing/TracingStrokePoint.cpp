/*
 * Turns trigger contacts and mouse presses into events: a contact with an object that carries a
 * TracingDrag goes through Reach, which raises StrokePointReached once and then stays quiet until
 * OnDisable or Reset clears the private flag.
 */
#include "reading/tracing/TracingStrokePoint.h"

#include "reading/tracing/TracingDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"

float TracingStrokePoint::Radius() const {
    auto* circle = Owner()->GetComponent<engine::CircleCollider2D>();
    return circle ? circle->Radius() : 0.0f;
}

bool TracingStrokePoint::IsEndpoint() const {
    const engine::SceneObject* parent = Owner()->Parent();
    // The last child is looked up at ChildCount() - 1, which needs at least one child.
    if (!parent || parent->ChildCount() == 0) return false;
    return parent->GetChild(0) == Owner() || parent->GetChild(parent->ChildCount() - 1) == Owner();
}

void TracingStrokePoint::Reach() {
    // The drag's stretch test and the trigger contact may both see one entry.
    if (reachedWhileShown_) return;
    // Both flags are set before the event is raised, so a listener that ends up in Reach again
    // returns at the check above.
    reachedWhileShown_ = true;
    Entered = true;
    StrokePointReached.Raise(this);
}

void TracingStrokePoint::OnMouseDown() {
    if (IsEndpoint()) OnPress.Raise(this);
}

void TracingStrokePoint::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->Owner()->GetComponent<TracingDrag>()) Reach();
}

ZS_REFLECT(TracingStrokePoint) {
    type.Base<engine::Behaviour>().Field("Entered", &TracingStrokePoint::Entered).Method("Reset", &TracingStrokePoint::Reset);
}
