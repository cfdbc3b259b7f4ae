/*
 * Counts how many of the stroke's trigger colliders the drag is touching and reports when a
 * visible drag has left the last one.
 */
#include "reading/tracing/TracingStrokeBounds.h"

#include "reading/tracing/TracingDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

namespace {

bool IsDrag(const engine::Collider2D* other) { return other && other->Owner()->GetComponent<TracingDrag>(); }

} // namespace

void TracingStrokeBounds::OnTriggerEnter2D(engine::Collider2D* other) {
    if (IsDrag(other)) ++touching_;
}

void TracingStrokeBounds::OnTriggerExit2D(engine::Collider2D* other) {
    // An exit can arrive after OnDisable has zeroed the count, which must not drop below zero.
    if (!IsDrag(other) || touching_ == 0) return;
    if (--touching_ == 0 && other->Owner()->ActiveInHierarchy()) OnTracingBoundsExceeded.Raise();
}

ZS_REFLECT(TracingStrokeBounds) { type.Base<engine::Behaviour>(); }
