// EndLine: cars that reach it leave the train and the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

class ReadingRailroad;

class EndLine : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::Ref<ReadingRailroad> controller;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
