/*
 * Start notes where the follow camera is, and each FixedUpdate adds a share of the camera's
 * movement since the last noted position to the object's own. Without a follow camera a step
 * changes nothing.
 */
#include "hub/track/Parallax.h"

#include "widgets/camera/FollowCameraTag.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void Parallax::Start() {
    if (engine::Camera* camera = FollowCameraTag::Camera()) cameraPosLastFrame = camera->Owner()->GetTransform()->Position();
}

void Parallax::FixedUpdate() {
    engine::Camera* camera = FollowCameraTag::Camera();
    if (!camera) return;
    const engine::Vector3 now = camera->Owner()->GetTransform()->Position();
    const engine::Vector3 d = now - cameraPosLastFrame;
    engine::Transform* t = Owner()->GetTransform();
    // With ratioX 0.03, a camera step of 10 in x moves the object by 0.3; depth follows the camera
    // in full.
    t->SetPosition(t->Position() + engine::Vector3{d.x * ratioX, d.y * ratioY, d.z});
    cameraPosLastFrame = now;
}

ZS_REFLECT(Parallax) {
    using T = Parallax;
    type.Base<engine::Behaviour>()
        .Field("ratioX", &T::ratioX)
        .Field("ratioY", &T::ratioY)
        .Field("cameraPosLastFrame", &T::cameraPosLastFrame);
}
