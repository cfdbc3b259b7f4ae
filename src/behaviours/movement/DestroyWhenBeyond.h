// DestroyWhenBeyond: destroys its object once it leaves a rectangle of the world, raising an event first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"

class DestroyWhenBeyond : public engine::Behaviour {
public:
    /// Inside: left ≤ x < right and bottom ≤ y < top.
    engine::Rect bounds{-20, -12, 40, 24};
    engine::SceneEvent<> onDestroy;

protected:
    void Update() override;
};
