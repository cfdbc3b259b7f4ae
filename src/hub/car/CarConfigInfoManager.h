// CarConfigInfoManager: the car and wheel tables, and the layers cars drive on and are touched by.
#pragma once

#include "hub/car/CarConfigInfo.h"

#include "foundation/managers/ManagerBehaviour.h"

#include <string_view>
#include <vector>

class CarData;
namespace engine {
class PhysicsMaterial2D;
}

class CarConfigInfoManager : public ZestLib::ManagerBehaviour<CarConfigInfoManager> {
public:
    // Layer masks, scene-set.
    int ground = 0;
    int obstacle = 0;
    int carBody = 0;

    std::vector<CarConfigInfo> _carConfigInfoArray;
    std::vector<WheelPhysicsMaterial2D> _wheelPhysicsMaterialArray;

    CarConfigInfoManager();
    /// Cars stand on obstacles as on ground. Done on Awake, so a car starting first already sees it.
    void Awake() override;

    /// The row of `carType` ignoring case, else the defaults for that type. `wheelMaterial` (the car's
    /// own) takes the friction and bounciness of the car data's wheel kind: (1, 0) for an unknown kind.
    CarConfigInfo GetConfigInfo(const CarData* carData, std::string_view carType,
                                engine::PhysicsMaterial2D* wheelMaterial = nullptr) const;
    /// The wheel row whose type equals `wheelType` exactly, else (that type, 1, 0).
    WheelPhysicsMaterial2D GetWheelInfo(std::string_view wheelType) const;

private:
    bool combined_ = false;
};
