// PositionAtTop: at start, lowers its rectangle by half its height, so that its top edge sits at y = 0.
#pragma once

#include "engine/core/Component.h"

class PositionAtTop : public engine::Behaviour {
public:
    void Start() override;
};
