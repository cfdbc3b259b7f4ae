// ActiveByVersion: shows its object only in the build regions the scene chose.
#pragma once

#include "engine/core/Component.h"

class ActiveByVersion : public engine::Behaviour {
public:
    bool showForChina = false;
    bool showForWorld = false;

    /// Active when (China build and showForChina) or (other build and showForWorld); runs on wake too.
    void Refresh();

protected:
    void Awake() override { Refresh(); }
};
