// Registers VoiceCommandFlagBase.h: the flag base and its three kinds.
#include "activities/razedovedavi/VoiceCommandFlagBase.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(VoiceCommandFlagBase) {
    using T = VoiceCommandFlagBase;
    // isSet is registered with a getter alone; changes go through SetMet and ClearMet.
    type.Base<engine::Behaviour>()
        .Property("isSet", &T::isSet)
        .Method("SetMet", &T::SetMet)
        .Method("ClearMet", &T::ClearMet);
}

// The kinds add no members; their separate types let a component search pick one.
ZS_REFLECT(NounFlag) {
    type.Base<VoiceCommandFlagBase>();
}

ZS_REFLECT(ColorFlag) {
    type.Base<VoiceCommandFlagBase>();
}

ZS_REFLECT(SizeFlag) {
    type.Base<VoiceCommandFlagBase>();
}
