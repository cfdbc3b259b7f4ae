// Attacker: a creature whose touch knocks the surfer off.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"

class Attacker : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    bool HasInflictedDeath() const { return hasInflictedDeath_; }

    /// A touch of anything carrying a Surfer (on itself or a parent) kills that surfer.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool hasInflictedDeath_ = false;
};
