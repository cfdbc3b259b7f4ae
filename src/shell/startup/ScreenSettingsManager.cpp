/*
 * Sets vertical sync and the frame-rate target from the current focus. The update asks the world
 * itself, which lets it run from static callers as well as from the focus callback.
 */
#include "shell/startup/ScreenSettingsManager.h"

#include "engine/core/World.h"
#include "engine/platform/FrameSettings.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"

void ScreenSettingsManager::UpdateScreenSettings() {
    engine::FrameSettings::SetVSyncCount(vSyncCount);
    const engine::World* world = engine::World::Current();
    // Without a world the app counts as focused, so an early call sets no cap.
    const bool focused = !world || world->HasFocus();
    engine::FrameSettings::SetTargetFrameRate(focused || engine::Platform::Facts().developerBuild ? 0 : 10);
}

ZS_REFLECT(ScreenSettingsManager) {
    type.Base<engine::Behaviour>().Method("UpdateScreenSettings", &ScreenSettingsManager::UpdateScreenSettings);
}
