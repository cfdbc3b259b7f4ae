// SceneHelper: a scene control's way to the scene "Main".
#pragma once

#include "engine/core/Component.h"

class SceneHelper : public engine::Behaviour {
public:
    void LoadMain();
};
