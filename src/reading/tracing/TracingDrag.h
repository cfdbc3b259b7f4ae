// TracingDrag: the object that follows the finger while a stroke is traced, with its trail.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class CircleCollider2D;
class TrailRenderer;
} // namespace engine

class TracingStrokePoint;

class TracingDrag : public engine::Behaviour {
public:
    /// The finger came up while the drag was shown.
    engine::Event<> OnEarlyDragEnd;

    engine::TrailRenderer* Trail();
    /// The trail's end colour; setting it sets both ends.
    engine::Color Color();
    void SetColor(engine::Color color);

    /// Moves to the pointer (own depth kept) and shows the object.
    void StartDrag();
    /// Clears the trail and hides the object.
    void Reset();

    /// The pointer's world point: the main camera's (clamped to its view), else the 2D physics' own
    /// conversion.
    static engine::Vector3 PointerWorldPosition(float z);

protected:
    void Update() override;

private:
    void MoveToPointer();
    /// Each point shown along the stretch moved this frame is reached in order, so that a fast finger
    /// cannot pass over a point between two physics steps.
    void ReachPointsAlong(engine::Vector3 from, engine::Vector3 to);

    engine::Ref<engine::TrailRenderer> trail_;
    engine::Vector3 last_;
    std::vector<engine::Ref<TracingStrokePoint>> points_;
};
