// TracingStrokeBounds: the trigger area around a stroke; a shown drag leaving it fails the stroke.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"

class TracingStrokeBounds : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::Event<> OnTracingBoundsExceeded;

    /// A drag that is hidden ends its contacts without failing anything.
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
