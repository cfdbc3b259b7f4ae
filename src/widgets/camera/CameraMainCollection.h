// CameraMainCollection: a canvas that came with its own UI camera gives way to the main camera.
#pragma once

#include "engine/core/Component.h"

class CameraMainCollection : public engine::Behaviour {
public:
    void Awake() override;
};
