// Chaser: pulls its 2D body towards a target with a force that grows with the square of the distance,
// limited in force and speed, on the axes it is allowed to follow.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/Transform.h"

class Chaser : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float maxSpeed = 50;
    float forceMultiplier = 500;
    float maxForce = 300;
    /// How far past the target one step may carry the body; inside it the body slows down.
    float followthrough = 1;
    bool followX = true;
    bool followY = true;
    /// 1 for a followed axis, 0 otherwise.
    engine::Vector2 permittedDirections{1, 1};

    void setPermittedDirections() { permittedDirections = {followX ? 1.0f : 0.0f, followY ? 1.0f : 0.0f}; }
    void setFollowX(bool follow) {
        followX = follow;
        setPermittedDirections();
    }
    void setFollowY(bool follow) {
        followY = follow;
        setPermittedDirections();
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> body_;
};
