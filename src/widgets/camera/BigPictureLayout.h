// BigPictureLayout: a grid of one to six big pictures sized to the canvas's reference resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

/// Needs a grid layout group and a template binding (over a list value) on its object and a canvas
/// scaler on its parent.
class BigPictureLayout : public engine::Behaviour {
public:
    struct Cells {
        int columns;
        engine::Vector2 size;
    };
    /// The column count and cell size for `items` pictures on a canvas of `reference` units.
    static Cells For(int items, engine::Vector2 reference);

    void UpdateLayout();
};
