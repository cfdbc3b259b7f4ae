// RandomStartScale: gives scenery a random size (and maybe a mirror image) when it starts.
#pragma once

#include "engine/core/Component.h"

class RandomStartScale : public engine::Behaviour {
public:
    float min = 0.8f;
    float max = 1.2f;
    float visualize = 0.5f;
    float currentVisualize = 0.5f;
    /// The base scale the drawn factor multiplies.
    float currentXScale = 1;
    float currentYScale = 1;
    bool randomlyFlipHorizontal = true;

    float effectiveVisualizeScale() const { return min + (max - min) * currentVisualize; }

    void Start() override;
};
