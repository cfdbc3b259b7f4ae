// TracingStrokeBounds: the trigger area around a stroke; a shown drag leaving it fails the stroke.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"

/// The area may be made of several trigger colliders on the object (a chain of circles along a curve):
/// it is left when the drag touches none of them any more.
class TracingStrokeBounds : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::Event<> OnTracingBoundsExceeded;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    /// A drag that is hidden ends its contacts without failing anything.
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDisable() override { touching_ = 0; }

private:
    int touching_ = 0;
};
