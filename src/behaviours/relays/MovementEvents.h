// MovementEvents: tells the scene when this object starts moving left, right, up or down, and when it stops.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

enum class HorizontalDirection { None = 0, Left = 1, Right = 2 };
enum class VerticalDirection { None = 0, Up = 1, Down = 2 };

/// Compares the world position with the last frame's; the horizontal start is raised before the vertical.
class MovementEvents : public engine::Behaviour {
public:
    engine::SceneEvent<> OnStartedMovingUp;
    engine::SceneEvent<> OnStartedMovingDown;
    engine::SceneEvent<> OnStartedMovingLeft;
    engine::SceneEvent<> OnStartedMovingRight;
    engine::SceneEvent<> OnStoppedMoving;

    float DeltaX() const { return dx_; }
    float DeltaY() const { return dy_; }
    /// Per second of the frame; 0 when the frame took no time (time scale 0).
    float DeltaXOverTime() const;
    float DeltaYOverTime() const;

    void Start() override;
    void Update() override;

private:
    engine::Vector3 previousPosition_;
    HorizontalDirection previousHorizontal_ = HorizontalDirection::None;
    VerticalDirection previousVertical_ = VerticalDirection::None;
    float dx_ = 0, dy_ = 0;
};

} // namespace Tessel::Tidbits
