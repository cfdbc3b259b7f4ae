#include "reading/tracing/TracingStrokeBounds.h"

#include "reading/tracing/TracingDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void TracingStrokeBounds::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other) return;
    engine::SceneObject* object = other->Owner();
    if (object->GetComponent<TracingDrag>() && object->ActiveInHierarchy()) OnTracingBoundsExceeded.Raise();
}

ZS_REFLECT(TracingStrokeBounds) { type.Base<engine::Behaviour>(); }
