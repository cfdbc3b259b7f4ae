// NewTrainCarTrigger: asks for a new car whenever a car passes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"

class NewTrainCarTrigger : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::SceneEvent<> needProduct;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
