// CenterInCamera: puts an overlay back at its offset and scales it with the camera's size.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

class CenterInCamera : public engine::Behaviour {
public:
    /// The camera size at which the overlay has its own scale.
    static constexpr float kReferenceSize = 5;

    engine::Ref<engine::Transform> _states;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 positionOffset{};

    void Center();
    void Start() override;

private:
    engine::Vector3 originalScale_{1, 1, 1};
};
