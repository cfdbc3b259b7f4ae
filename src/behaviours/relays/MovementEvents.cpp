/*
 * Turns changes of world position between updates into start and stop events. Each axis gets a
 * direction per frame, and a start is raised when that direction differs from the one remembered.
 * A stop needs both axes at rest after a frame with movement. The remembered directions and
 * position are replaced only at the end, because the event tests depend on the old ones.
 */
#include "behaviours/relays/MovementEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "foundation/extensions/EventExtensions.h"

#include <limits>

namespace Tessel::Tidbits {
namespace {

float PerSecond(float delta) {
    const float dt = engine::Time::DeltaTime();
    // Avoids a division by zero. A delta of 0.5 over 0.02 seconds gives 25.
    return dt > 0 ? delta / dt : 0.0f;
}

} // namespace

float MovementEvents::DeltaXOverTime() const { return PerSecond(dx_); }
float MovementEvents::DeltaYOverTime() const { return PerSecond(dy_); }

// Sets the baseline, so the first update does not mistake the distance from the default position
// for movement.
void MovementEvents::Start() { previousPosition_ = Owner()->GetTransform()->Position(); }

void MovementEvents::Update() {
    using ZestLib::EventExtensions;
    // The smallest positive float, so practically any change counts as movement and there is no
    // real dead zone.
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    const engine::Vector3 p = Owner()->GetTransform()->Position();
    // Stored before any event is raised, so listeners that read the deltas get this frame's
    // values.
    dx_ = p.x - previousPosition_.x;
    dy_ = p.y - previousPosition_.y;

    HorizontalDirection h = HorizontalDirection::None;
    // From x = 5 to x = 3 the difference is 2, which means Left, while dx_ is -2.
    if (previousPosition_.x - p.x > eps) {
        h = HorizontalDirection::Left;
        // Raised once per run of frames in one direction. A single frame at rest ends the run, so
        // moving left again raises it again.
        if (previousHorizontal_ != h) EventExtensions::SafeInvoke(OnStartedMovingLeft);
    } else if (p.x - previousPosition_.x > eps) {
        h = HorizontalDirection::Right;
        if (previousHorizontal_ != h) EventExtensions::SafeInvoke(OnStartedMovingRight);
    }
    VerticalDirection v = VerticalDirection::None;
    if (previousPosition_.y - p.y > eps) {
        v = VerticalDirection::Down;
        if (previousVertical_ != v) EventExtensions::SafeInvoke(OnStartedMovingDown);
    } else if (p.y - previousPosition_.y > eps) {
        v = VerticalDirection::Up;
        if (previousVertical_ != v) EventExtensions::SafeInvoke(OnStartedMovingUp);
    }
    const bool wasMoving = previousHorizontal_ != HorizontalDirection::None || previousVertical_ != VerticalDirection::None;
    // Turning straight from left to right raises no stop, nor does halting sideways while still
    // falling.
    if (h == HorizontalDirection::None && v == VerticalDirection::None && wasMoving) EventExtensions::SafeInvoke(OnStoppedMoving);
    previousHorizontal_ = h;
    previousVertical_ = v;
    // Keeps the position read at the top, so a move made by a listener shows up as movement in the
    // next update.
    previousPosition_ = p;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::HorizontalDirection) {
    using D = Tessel::Tidbits::HorizontalDirection;
    type.Enum("None", D::None).Enum("Left", D::Left).Enum("Right", D::Right);
}

ZS_REFLECT(Tessel::Tidbits::VerticalDirection) {
    using D = Tessel::Tidbits::VerticalDirection;
    type.Enum("None", D::None).Enum("Up", D::Up).Enum("Down", D::Down);
}

ZS_REFLECT(Tessel::Tidbits::MovementEvents) {
    using M = Tessel::Tidbits::MovementEvents;
    type.Base<engine::Behaviour>()
        .Field("OnStartedMovingUp", &M::OnStartedMovingUp)
        .Field("OnStartedMovingDown", &M::OnStartedMovingDown)
        .Field("OnStartedMovingLeft", &M::OnStartedMovingLeft)
        .Field("OnStartedMovingRight", &M::OnStartedMovingRight)
        .Field("OnStoppedMoving", &M::OnStoppedMoving)
        .Property("DeltaX", &M::DeltaX)
        .Property("DeltaY", &M::DeltaY)
        .Property("DeltaXOverTime", &M::DeltaXOverTime)
        .Property("DeltaYOverTime", &M::DeltaYOverTime);
}
