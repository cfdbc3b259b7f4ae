// TrainIsAway: tells the scene when the train's last car ("Caboose…") enters this trigger.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"

class TrainIsAway : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::SceneEvent<> TrainIsAwayEvent;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
