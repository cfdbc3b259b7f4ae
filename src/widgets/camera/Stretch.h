// Stretch: scales its object along x, y or both, from the scale it had when enabled or from the current one.
#pragma once

#include "engine/core/Component.h"

class Stretch : public engine::Behaviour {
public:
    bool modifyOriginal = false;

    void StretchHorizontal(float scaleFactor);
    void StretchVertical(float scaleFactor);
    void Scale(float scaleFactor);

    void OnEnable() override;

private:
    float originalX_ = 1;
    float originalY_ = 1;
};
