/*
 * Registers the car state enum and the three configuration structs with the reflection system.
 * Each member is tied to a name given as a string, so renaming a member in C++ leaves its
 * registered name as it was until the string is changed too.
 */
#include "hub/car/CarConfigInfo.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(EnumCarStatu) {
    using E = EnumCarStatu;
    // The enumerators' numbers are not contiguous: Lift is 2 and TurnOver is 4, so they cannot
    // serve as indices into a list.
    type.Enum("Default", E::Default)
        .Enum("NormalRun", E::NormalRun)
        .Enum("Lift", E::Lift)
        .Enum("TurnOver", E::TurnOver)
        .Enum("Touching", E::Touching)
        .Enum("NaturalDrop", E::NaturalDrop);
}

ZS_REFLECT(JointSuspension2DInfo) {
    using S = JointSuspension2DInfo;
    type.Field("dampingRatio", &S::dampingRatio).Field("frequency", &S::frequency).Field("angle", &S::angle);
}

ZS_REFLECT(WheelPhysicsMaterial2D) {
    using W = WheelPhysicsMaterial2D;
    type.Field("name", &W::name)
        .Field("wheelType", &W::wheelType)
        .Field("friction", &W::friction)
        .Field("bounciness", &W::bounciness);
}

ZS_REFLECT(CarConfigInfo) {
    using C = CarConfigInfo;
    // The last two fields are structs themselves, of the JointSuspension2DInfo type registered
    // above.
    type.Field("name", &C::name)
        .Field("carType", &C::carType)
        .Field("maxSpeed", &C::maxSpeed)
        .Field("minSpeed", &C::minSpeed)
        .Field("acceleration", &C::acceleration)
        .Field("deceleration", &C::deceleration)
        .Field("reverseMaxSpeed", &C::reverseMaxSpeed)
        .Field("frontForce", &C::frontForce)
        .Field("backForce", &C::backForce)
        .Field("bodyMass", &C::bodyMass)
        .Field("frontWheelMass", &C::frontWheelMass)
        .Field("behindWheelMass", &C::behindWheelMass)
        .Field("jointSuspension2DFront", &C::jointSuspension2DFront)
        .Field("jointSuspension2DBehind", &C::jointSuspension2DBehind);
}
