// HoneyCombSource: a giver of honey: sends its amount to the honeycomb meter as a flying drop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
}
namespace ZestLib {
class Answer;
}

class HoneyCombSource : public engine::Behaviour {
public:
    /// In cells; 0.25.
    float honeyAmount = 0.25f;
    /// Raised when the drop has reached the meter; at once for an amount of 0.
    engine::SceneEvent<> onSendingComplete;

    /// The drop starts at the meter's canvas parent.
    void SendHoneyComb();
    /// The drop starts at the given transform (none: as SendHoneyComb).
    void SendHoneyCombFrom(engine::Transform* startingLocation);
    void SendHoneyCombFromAnswer(ZestLib::Answer* answer);
    void SetAmount(float amount) { honeyAmount = amount; }
};
