// HearHearCardLogic: one answer card of Hear Hear; it leaves by its animator and swings when the spider
// touches it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class Animator;
}

class HearHearCardLogic : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::Ref<engine::Animator> animator;

    void RemoveCorrectAnswer();
    void RemoveAnswer();
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Trigger(const char* name);
};
