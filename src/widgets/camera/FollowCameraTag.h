// FollowCameraTag: names the camera that follows the player's car, for the road hub to find.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"

class FollowCameraTag : public engine::Behaviour {
public:
    /// The registered camera; none once it is destroyed. Nothing unregisters it.
    static engine::Camera* Camera() { return Registered().Get(); }
    static void SetCamera(engine::Camera* camera) { Registered().Reset(camera); }

    void Awake() override;

private:
    static engine::Ref<engine::Camera>& Registered();
};
