/*
 * Applying the command requests the sticker's destruction; from then on VoiceCommandManager treats
 * it as gone and skips further commands.
 */
#include "activities/razedovedavi/VoiceCommandGoodbye.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

bool VoiceCommandGoodbye::Apply(engine::SceneObject* target, const SpeechContext*) {
    if (!target) return false;
    GetWorld()->Destroy(target);
    return true;
}

ZS_REFLECT(VoiceCommandGoodbye) {
    type.Base<VoiceCommand>();
}
