/*
 * Applies screen and audio settings as the scene wakes and leaves the scene change to LoadLogin,
 * which is reflected so that it can be called from outside.
 */
#include "shell/startup/Intro.h"

#include "shell/startup/DeviceAudioSettings.h"
#include "shell/startup/ScreenSettingsManager.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void Intro::Awake() {
    ScreenSettingsManager::UpdateScreenSettings();
    DeviceAudioSettings::SetInitialSettings();
}

void Intro::LoadLogin() {
    if (auto* world = GetWorld()) world->LoadScene("Main");
}

ZS_REFLECT(Intro) {
    type.Base<engine::Behaviour>().Method("LoadLogin", &Intro::LoadLogin);
}
