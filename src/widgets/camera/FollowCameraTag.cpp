/*
 * Holds one camera reference for the whole program, filled in when a tagged object wakes.
 */
#include "widgets/camera/FollowCameraTag.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

engine::Ref<engine::Camera>& FollowCameraTag::Registered() {
    static engine::Ref<engine::Camera> camera;
    return camera;
}

void FollowCameraTag::Awake() {
    // Checked before registering, since the newcomer then replaces the earlier camera.
    if (Camera()) engine::Debug::LogError("There is more than one Camera tagged as the follow camera. Problems will ensue.");
    SetCamera(GetComponent<engine::Camera>());
}

ZS_REFLECT(FollowCameraTag) { type.Base<engine::Behaviour>(); }
