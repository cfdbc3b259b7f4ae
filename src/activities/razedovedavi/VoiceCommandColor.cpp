/*
 * Applying the command tints the first sprite renderer found, then marks the sticker's ColorFlag
 * for the tutorial.
 */
#include "activities/razedovedavi/VoiceCommandColor.h"

#include "activities/razedovedavi/VoiceCommandFlagBase.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

bool VoiceCommandColor::Apply(engine::SceneObject* target, const SpeechContext*) {
    if (!target) return false;
    if (auto* sprite = target->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetColor(engine::Color(color));
    // Independent of the tint: a sticker without a sprite renderer is still marked as coloured.
    if (auto* flag = target->GetComponentInChildren<ColorFlag>(true)) flag->SetMet();
    return true;
}

ZS_REFLECT(VoiceCommandColor) {
    type.Base<VoiceCommand>().Field("color", &VoiceCommandColor::color);
}
