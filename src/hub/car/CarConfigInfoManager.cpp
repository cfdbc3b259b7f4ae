/*
 * Holds the tuning tables for cars and wheels and answers lookups in them. The constructor fills
 * both tables, and reflection exposes them as fields together with the layer masks. GetConfigInfo
 * returns a car's row and, when given a material, first fills it from the wheel table through
 * GetWheelInfo. Both lookups return copies and always yield a usable record, falling back to
 * defaults for an unknown type.
 */
#include "hub/car/CarConfigInfoManager.h"

#include "hub/avatar/CarData.h"

#include "foundation/helpers/Unicode.h"

#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/reflect/Reflect.h"

namespace {

// Builds one table row. The single wheelMass goes to both the front and the rear wheel, while the
// suspensions are given separately.
CarConfigInfo Row(std::string type, float maxSpeed, float minSpeed, float acceleration, float deceleration,
                  float reverseMaxSpeed, float frontForce, float backForce, float bodyMass, float wheelMass,
                  JointSuspension2DInfo front, JointSuspension2DInfo behind) {
    CarConfigInfo c(std::move(type));
    c.maxSpeed = maxSpeed;
    c.minSpeed = minSpeed;
    c.acceleration = acceleration;
    c.deceleration = deceleration;
    c.reverseMaxSpeed = reverseMaxSpeed;
    c.frontForce = frontForce;
    c.backForce = backForce;
    c.bodyMass = bodyMass;
    c.frontWheelMass = c.behindWheelMass = wheelMass;
    c.jointSuspension2DFront = front;
    c.jointSuspension2DBehind = behind;
    return c;
}

} // namespace

CarConfigInfoManager::CarConfigInfoManager() {
    // Entries built from a name alone keep the struct's defaults, such as maxSpeed 20 and
    // suspension 0.9, 12, 90. Lookups take the first match, so a second row of the same type would
    // never be reached.
    _carConfigInfoArray = {
        Row("LadyBug", 25, 0.6f, 0.9f, 0.2f, 10, 15, 15, 15, 1, {0.3f, 20, 90}, {0.3f, 20, 90}),
        CarConfigInfo("UniBug"),
        Row("Buggie", 18, 0.6f, 0.8f, 0.1f, 10, 15, 15, 15, 1, {0.4f, 24, 90}, {0.4f, 24, 90}),
        CarConfigInfo("Tick"),
        Row("FarmTruck", 20, 0.6f, 0.8f, 0.4f, 10, 20, 20, 20, 1, {0.9f, 8, 90}, {0.8f, 9, 90}),
        Row("IceCreamTruck", 20, 0.6f, 0.7f, 0.5f, 10, 35, 35, 30, 1, {0.9f, 20, 90}, {0.9f, 20, 90}),
        Row("MonsterTruck", 20, 0.6f, 0.5f, 0.4f, 10, 30, 30, 20, 1, {0.98f, 13, 90}, {0.98f, 13, 90}),
        CarConfigInfo("Construction"),
        Row("HotRod", 20, 0.6f, 0.35f, 0.9f, 10, 30, 30, 20, 1, {0.85f, 20, 90}, {0.85f, 20, 90}),
        CarConfigInfo("FireTruck"),
    };
    // The type doubles as the name, which GetConfigInfo later gives to the material.
    auto wheel = [](const char* type, float friction, float bounciness) {
        return WheelPhysicsMaterial2D{type, type, friction, bounciness};
    };
    _wheelPhysicsMaterialArray = {wheel("Regular", 1, 0),  wheel("Button", 1.1f, 0.1f), wheel("Cookie", 0.9f, 0),
                                  wheel("Donut", 0.8f, 0), wheel("Flower", 0.7f, 0),    wheel("Mint", 1, 0.1f),
                                  wheel("Pizza", 0.7f, 0.5f), wheel("Stone", 1.4f, 0),  wheel("Studded", 1, 0.2f)};
}

void CarConfigInfoManager::Awake() {
    // The merge happens once per object, so a change to obstacle after the first Awake does not
    // reach ground. Masks 1 and 4 leave ground at 5.
    if (combined_) return;
    combined_ = true;
    ground |= obstacle;
}

WheelPhysicsMaterial2D CarConfigInfoManager::GetWheelInfo(std::string_view wheelType) const {
    for (const auto& w : _wheelPhysicsMaterialArray)
        if (w.wheelType == wheelType) return w;
    return {std::string(wheelType), std::string(wheelType), 1, 0};
}

CarConfigInfo CarConfigInfoManager::GetConfigInfo(const CarData* carData, std::string_view carType,
                                                  engine::PhysicsMaterial2D* wheelMaterial) const {
    // This comes before the car lookup, so the material is filled even when the car type has no
    // row.
    if (wheelMaterial) {
        const WheelPhysicsMaterial2D w = GetWheelInfo(carData ? std::string_view(carData->Wheels) : std::string_view{});
        wheelMaterial->SetName(w.name);
        wheelMaterial->SetFriction(w.friction);
        wheelMaterial->SetBounciness(w.bounciness);
    }
    // "hotrod" finds the "HotRod" row here, whereas the wheel lookup needs the exact case.
    for (const auto& c : _carConfigInfoArray)
        if (ZestLib::Internal::EqualsIgnoreCase(c.carType, carType)) return c;
    return CarConfigInfo(std::string(carType));
}

ZS_REFLECT(CarConfigInfoManager) {
    using M = CarConfigInfoManager;
    type.Base<engine::Behaviour>()
        .Field("ground", &M::ground)
        .Field("obstacle", &M::obstacle)
        .Field("carBody", &M::carBody)
        .Field("_carConfigInfoArray", &M::_carConfigInfoArray)
        .Field("_wheelPhysicsMaterialArray", &M::_wheelPhysicsMaterialArray);
}
