// BumperCollision: a bump sound when a track piece touches the bumper.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"

class BumperCollision : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Ref<engine::AudioSource> _source;
};
