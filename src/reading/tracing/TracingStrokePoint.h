// TracingStrokePoint: one point of a stroke, reached when the finger's drag enters its circle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

class TracingStrokePoint : public engine::Behaviour, public engine::IMouseHandler, public engine::ITriggerHandler2D {
public:
    /// Set when the drag enters the point; cleared by Reset.
    bool Entered = false;
    /// A press on an end point.
    engine::Event<TracingStrokePoint*> OnPress;
    engine::Event<TracingStrokePoint*> StrokePointReached;

    /// The circle collider's own radius (not scaled); 0 without one.
    float Radius() const;
    /// The first or the last child of its parent.
    bool IsEndpoint() const;
    void Reset() {
        Entered = false;
        reachedWhileShown_ = false;
    }
    /// The drag entered: sets Entered and raises StrokePointReached, once each time the point is shown.
    void Reach();
    /// Reached since it was last shown (or reset).
    bool ReachedWhileShown() const { return reachedWhileShown_; }

    void OnMouseDown() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnDisable() override { reachedWhileShown_ = false; }

private:
    bool reachedWhileShown_ = false;
};
