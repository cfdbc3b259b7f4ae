// DestroyHelper: lets scene wiring destroy this object (at the end of the frame).
#pragma once

#include "engine/core/Component.h"

class DestroyHelper : public engine::Behaviour {
public:
    void Destroy();
};
