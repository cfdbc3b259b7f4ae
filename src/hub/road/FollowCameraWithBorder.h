// FollowCameraWithBorder: the road's camera rig: it runs ahead of the car, never moves back, keeps within a
// ceiling above the ground under the car, and drags the back wall along the view's left edge.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/TargetFollower.h"
#include "engine/math/Vector.h"

class FollowCameraWithBorder : public engine::TargetFollower {
public:
    /// Moved to the view's lower-left corner each step; obstacles touching it are cleared away.
    engine::Ref<engine::Transform> _BackWall;
    float MaxDistanceFromGroundLayer = 5;
    float _FollowSpeed = 1;
    /// How far ahead of the target the rig aims.
    float _followOffset = 10;
    /// Units per second moved in the last step; kept as it was by a step of no time.
    float speed = 0;
    engine::Ref<engine::Camera> __camera;

    float distanceFromGround() const { return distanceFromGround_; }
    engine::Vector2 GroundLocation() const { return _groundLocation; }
    /// The set camera, else the follow camera of the follow-camera tag.
    engine::Camera* _camera() const;

    void Awake() override;

protected:
    void FollowTarget(float deltaTime) override;

private:
    float distanceFromGround_ = 0;
    int _groundLayer = 0;
    engine::Vector2 _groundLocation;
    engine::Vector2 _lastPosition;
    engine::Vector3 _refV;
};
