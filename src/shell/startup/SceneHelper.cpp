/*
 * Loads the scene "Main" on a reflected call, and does nothing without a world.
 */
#include "shell/startup/SceneHelper.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void SceneHelper::LoadMain() {
    if (auto* world = GetWorld()) world->LoadScene("Main");
}

ZS_REFLECT(SceneHelper) {
    type.Base<engine::Behaviour>().Method("LoadMain", &SceneHelper::LoadMain);
}
