// CarData: one car's look (antenna flag, wheels, trail, colour); the car object's name is its car type.
#pragma once

#include "hub/avatar/AvatarRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

#include <string>

class CarData : public engine::Behaviour {
public:
    static constexpr engine::Color kDefaultColor{0.667f, 0.31f, 0.314f, 1};
    /// The stored colour that stands for the car's own default colour.
    static constexpr std::string_view kWhite = "#FFFFFFFF";

    std::string Antenna;
    std::string Wheels = "Regular";
    std::string Trail;
    engine::Color Color = kDefaultColor;
    bool Locked = false;
    engine::SceneEvent<> onDataChange;

    /// Takes the entry's parts and colour (white: kDefaultColor) and raises onDataChange.
    void Overwrite(const CarDataPOCO& entry);
    CarDataPOCO GetPOCO() const;
};
