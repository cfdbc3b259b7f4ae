// VoiceCommandColor: a colour word tints the sticker's picture.
#pragma once

#include "activities/razedovedavi/VoiceCommand.h"

#include "engine/math/Color.h"

class VoiceCommandColor : public VoiceCommand {
public:
    engine::Color32 color;

    /// The first sprite renderer of the sticker (itself or below) takes the colour; sets its ColorFlag.
    bool Apply(engine::SceneObject* target, const SpeechContext* context) override;
};
