// BouncyObject: a bug that starts moving with the manager's next velocity and can be scattered.
#pragma once

#include "activities/brightspot/BouncyObjectManager.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

class BouncyObject : public engine::Behaviour {
public:
    static constexpr float kScatterX = 10;
    static constexpr float kScatterY = 75;

    void StartMovement();
    void StopMovement();
    void Scatter();

    void Start() override;

private:
    void SetVelocity(engine::Vector2 v);

    engine::Ref<engine::Rigidbody2D> body_;
    engine::Ref<BouncyObjectManager> manager_;
};
