// ColorArray: three colours in slots, for the avatar to copy from.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <array>

class ColorArray : public engine::Behaviour {
public:
    std::array<engine::Color, 3> colorArray{};

    engine::Color Color1() const { return colorArray[0]; }
    void SetColor1(engine::Color c) { colorArray[0] = c; }
    engine::Color Color2() const { return colorArray[1]; }
    void SetColor2(engine::Color c) { colorArray[1] = c; }
    engine::Color Color3() const { return colorArray[2]; }
    void SetColor3(engine::Color c) { colorArray[2] = c; }
};
