// MusicalStar: a star that reacts to a click on it or to the avatar flying into it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

#include <string>

class MusicalStar : public engine::Behaviour, public engine::IMouseHandler, public engine::ITriggerHandler2D {
public:
    /// The exact name of the object whose touch counts.
    std::string target = "AvatarController";
    engine::SceneEvent<> OnTriger;

    void OnMouseUpAsButton() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
