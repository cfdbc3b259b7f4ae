// DrawBounds: the colour the scene editor draws its object's bounds in; nothing runs in the app.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class DrawBounds : public engine::Behaviour {
public:
    engine::Color gizmoColor = engine::Color::Magenta();
};
