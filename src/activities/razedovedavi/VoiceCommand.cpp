/*
 * Registers the trigger words that every kind of command inherits.
 */
#include "activities/razedovedavi/VoiceCommand.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(VoiceCommand) {
    type.Base<engine::Behaviour>().Field("words", &VoiceCommand::words);
}
