// Paralax: slides its object along x against a target's x, at a rate, for depth in scrolling scenery.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Paralax : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Target;
    float rate = 0;

    static constexpr float kOffset = 15;

protected:
    void Update() override;
};
