/*
 * Moves the camera rig in two stages: a Lerp picks a desired position ahead of the target, and
 * SmoothDamp eases the rig towards it. In between, a ray cast down from the target finds the
 * ground, which limits the height, and x is kept from falling. Awake supplies the ground mask and
 * the starting point from which the first speed is measured.
 */
#include "hub/road/FollowCameraWithBorder.h"

#include "widgets/camera/FollowCameraTag.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/reflect/Reflect.h"

#include <limits>

namespace {
constexpr float kCeilingReturn = 6;
// The ray is this many times the allowed height: 50 units at the default of 5.
constexpr float kRayLengthFactor = 10;
} // namespace

engine::Camera* FollowCameraWithBorder::_camera() const {
    if (engine::Camera* own = __camera.Get()) return own;
    return FollowCameraTag::Camera();
}

void FollowCameraWithBorder::Awake() {
    _groundLayer = engine::LayerMask::GetMask({"ground"});
    const engine::Vector3 p = Owner()->GetTransform()->Position();
    _lastPosition = {p.x, p.y};
}

void FollowCameraWithBorder::FollowTarget(float deltaTime) {
    engine::Transform* followed = Target();
    // Written as a negation so that a NaN step is refused as well; a zero step would divide by
    // zero in speed.
    if (!(deltaTime > 0) || !followed) return;
    engine::Transform* rig = Owner()->GetTransform();
    if (engine::Transform* wall = _BackWall.Get())
        if (engine::Camera* camera = _camera()) wall->SetPosition(camera->ViewportToWorldPoint({0, 0, 0}));

    const engine::Vector3 at = rig->Position();
    const engine::Vector3 aim = followed->Position();
    engine::Vector3 desired = engine::Vector3::Lerp(at, aim + engine::Vector3{_followOffset, 0, 0}, _FollowSpeed * deltaTime);

    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({aim.x, aim.y}, {0, -1},
                                                                MaxDistanceFromGroundLayer * kRayLengthFactor, _groundLayer);
    // With no ground below, the height is measured from y = 0.
    _groundLocation = hit.collider ? hit.point : engine::Vector2{};
    distanceFromGround_ = at.y - _groundLocation.y;
    // Above the ceiling the rig sinks back gradually. With the ceiling at 5, the rig at 7 and a
    // step of 0.1, the Lerp gives 5.8.
    if (desired.y - _groundLocation.y > MaxDistanceFromGroundLayer)
        desired.y = engine::Mathf::Lerp(at.y, _groundLocation.y + MaxDistanceFromGroundLayer, kCeilingReturn * deltaTime);
    if (desired.x < at.x) desired.x = at.x;

    engine::Vector3 next =
        engine::Vector3::SmoothDamp(at, desired, _refV, deltaTime, std::numeric_limits<float>::infinity(), deltaTime);
    // The smoothing's carried velocity could still take it back a little.
    if (next.x < at.x) {
        next.x = at.x;
        // Without this the backward velocity would carry over into the next step.
        _refV.x = 0;
    }
    rig->SetPosition(next);
    const engine::Vector2 now{next.x, next.y};
    speed = engine::Vector2::Distance(now, _lastPosition) / deltaTime;
    _lastPosition = now;
}

ZS_REFLECT(FollowCameraWithBorder) {
    using T = FollowCameraWithBorder;
    type.Base<engine::TargetFollower>()
        .Field("_BackWall", &T::_BackWall)
        .Field("MaxDistanceFromGroundLayer", &T::MaxDistanceFromGroundLayer)
        .Field("_FollowSpeed", &T::_FollowSpeed)
        .Field("_followOffset", &T::_followOffset)
        .Field("speed", &T::speed)
        .Field("__camera", &T::__camera)
        .Property("distanceFromGround", &T::distanceFromGround)
        .Property("_camera", &T::_camera);
}
