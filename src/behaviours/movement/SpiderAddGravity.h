// SpiderAddGravity: lets its 2D body fall, on a scene event.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"

class SpiderAddGravity : public engine::Behaviour {
public:
    /// Dynamic, gravity scale 1, awake.
    void SetDynamic();

protected:
    void Start() override;

private:
    engine::Ref<engine::Rigidbody2D> rigid_;
};
