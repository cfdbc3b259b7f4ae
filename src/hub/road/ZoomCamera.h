// ZoomCamera: brings the orthographic size of the camera on its object to a target level at a steady rate.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"

class ZoomCamera : public engine::Behaviour {
public:
    /// The orthographic size to reach; bound in the scene.
    float targetLevel = 5;
    /// Size units per second.
    float zoomSpeed = 6.4f;

    engine::Camera* Camera();

    void Update() override;

private:
    engine::Ref<engine::Camera> __camera;
    bool looked_ = false;
    bool reported_ = false;
};
