// ColorHolder: one colour held for the colour setter to write and read.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Tessel::Tidbits {

class ColorHolder : public engine::Behaviour {
public:
    engine::Color color = engine::Color::White();
    engine::Color GetColor() const { return color; }
};

} // namespace Tessel::Tidbits
