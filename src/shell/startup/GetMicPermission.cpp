/*
 * Requests microphone access at start only when it has not been granted, so a user who already
 * agreed is not asked again.
 */
#include "shell/startup/GetMicPermission.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"

void GetMicPermission::Start() {
    if (engine::Platform::HasMicrophonePermission()) return;
    engine::Debug::Log("No microphone permission found. Requesting now.", this);
    engine::Platform::RequestMicrophonePermission();
}

ZS_REFLECT(GetMicPermission) {
    type.Base<engine::Behaviour>();
}
