/*
 * Lets a scene's button load another scene by name; while there is no world the call does nothing.
 */
#include "shell/teacher/MenuScenes.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void MenuScenes::Open(const std::string& scene) {
    if (engine::World* world = GetWorld()) world->LoadScene(scene);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::MenuScenes) {
    type.Base<engine::Behaviour>().Method("Open", &ZestLib::MenuScenes::Open);
}
