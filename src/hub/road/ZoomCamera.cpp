/*
 * Moves the camera's orthographic size a step closer to the target level on each update, and does
 * nothing once they are equal.
 */
#include "hub/road/ZoomCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

engine::Camera* ZoomCamera::Camera() {
    // While no camera is held the lookup repeats on each call.
    if (!looked_ || !__camera) {
        looked_ = true;
        __camera.Reset(GetComponent<engine::Camera>());
    }
    return __camera.Get();
}

void ZoomCamera::Update() {
    engine::Camera* camera = Camera();
    if (!camera) {
        // Once: the missing camera does not come back by itself.
        if (!reported_) engine::Debug::LogError("Zoom camera requires a Camera component.", this);
        reported_ = true;
        return;
    }
    const float size = camera->OrthographicSize();
    // MoveTowards stops at the target instead of passing it; at speed 6.4 a 0.05 s frame moves at
    // most 0.32 units.
    if (size != targetLevel) camera->SetOrthographicSize(engine::Mathf::MoveTowards(size, targetLevel, zoomSpeed * engine::Time::DeltaTime()));
}

ZS_REFLECT(ZoomCamera) {
    using T = ZoomCamera;
    type.Base<engine::Behaviour>().Field("targetLevel", &T::targetLevel).Field("zoomSpeed", &T::zoomSpeed);
}
