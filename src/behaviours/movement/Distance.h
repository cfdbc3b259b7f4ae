// Distance: the distance in x and y between two transforms, each frame, for bindings to read.
#pragma once

#include "engine/core/Component.h"
#include "engine/transform/Transform.h"

class Distance : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target1;
    engine::Ref<engine::Transform> target2;
    /// 0 while either is missing.
    float distance = 0;

protected:
    void Update() override;
};
