// DragPress: a press on a draggable object waiting to travel past its threshold, shared by the drag
// components so that the mouse path and the UI path report one press once.
#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace engine {
class Camera;
}

namespace Tessel::Tidbits {

class DragPress {
public:
    /// A new press at a screen point: nothing while one is under way (dragging, or a press waiting). True
    /// when the drag starts at once (a threshold of 0); otherwise the press is kept.
    bool Press(engine::Vector2 screenPoint, float threshold, bool dragging) {
        if (dragging || point_) return false;
        if (threshold == 0) return true;
        point_ = screenPoint;
        return false;
    }
    /// True, forgetting the press, once the pointer lies farther than threshold pixels from it (strictly).
    bool PassedThreshold(engine::Vector2 screenPoint, float threshold) {
        if (!point_ || engine::Vector2::Distance(*point_, screenPoint) <= threshold) return false;
        point_.reset();
        return true;
    }
    bool Waiting() const { return point_.has_value(); }
    void Forget() { point_.reset(); }

    /// The main camera's world point of the pointer, or nullopt without a main camera.
    static std::optional<engine::Vector3> PointerWorldPoint();

private:
    std::optional<engine::Vector2> point_;
};

} // namespace Tessel::Tidbits
