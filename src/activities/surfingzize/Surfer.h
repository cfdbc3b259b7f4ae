// Surfer: the board with its rider, who falls off once when knocked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/transform/Transform.h"

#include <string>

class Surfer : public engine::Behaviour {
public:
    static constexpr float kFallImpulseX = -1;
    static constexpr float kFallImpulseY = 5;

    /// The rider figure, standing on the board.
    engine::Ref<engine::Transform> surfer;
    engine::SceneEvent<> died;
    float deathTime = 4;
    /// The physics layer of the falling rider; an unknown name leaves the rider's layer (with an error).
    std::string deathLayer = "InertObject";
    bool isDead = false;

    /// Knocks the rider off, the first time only: the rider leaves the board with a rigid body, is
    /// pushed up and back, `died` is raised, and `deathTime` seconds later both the board and the rider go.
    void Die();

private:
    engine::Routine Fall();
};
