// BackgroundController: plays the current environment's background layers under its own object.
#pragma once

#include "engine/core/Component.h"

class BackgroundController : public engine::Behaviour {
public:
    void Start() override;
};
