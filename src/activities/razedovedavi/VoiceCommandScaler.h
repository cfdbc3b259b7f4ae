// VoiceCommandScaler: a size word scales the sticker.
#pragma once

#include "activities/razedovedavi/VoiceCommand.h"

#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

class VoiceCommandScaler : public VoiceCommand {
public:
    engine::Vector2 scaleFactor{1, 1};

    /// Scales the sticker and sets its SizeFlag.
    bool Apply(engine::SceneObject* target, const SpeechContext* context) override;
    /// x becomes factor.x times the size of the current x (a mirrored sticker comes out unmirrored), y
    /// likewise; z is kept.
    static void Scale(engine::Transform& target, engine::Vector2 factor);
};
