// Whale: swims across below the surface, leaps at its surfacing point and counts a miss past the other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class Attacker;
class Incrementor;
namespace engine {
class Animator;
}

/// Travels along the sign of its horizontal scale times `xSpeed`; its exit and destroy distances are
/// tested on the negative side for a positive scale (so a scene sets a negative `xSpeed` to send it there).
class Whale : public engine::Behaviour {
public:
    float maxY = 0, minY = 0;
    float xSpeed = 0.01f;
    float yVariance = 0.01f;
    float surfaceDistance = 0, surfaceAtX = 0;
    float exitedDistance = 8;
    float destroyDistance = 15;
    engine::SceneEvent<> onExited;
    engine::SceneEvent<> onMissed;
    engine::Ref<Incrementor> incrementer;

    bool HasExited() const { return hasExited_; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<Attacker> attacker_;
    bool hasExited_ = false;
};
