// The car records: a car type's speeds, forces, masses and suspensions, and a wheel kind's friction.
#pragma once

#include <string>

enum class EnumCarStatu { Default = 0, NormalRun = 1, Lift = 2, TurnOver = 4, Touching = 5, NaturalDrop = 6 };

struct JointSuspension2DInfo {
    float dampingRatio = 0.8f;
    float frequency = 14;
    /// Degrees.
    float angle = 90;
};

struct WheelPhysicsMaterial2D {
    std::string name;
    std::string wheelType;
    float friction = 1;
    float bounciness = 0;
};

/// Speeds in world units per second; acceleration and deceleration are added to or taken from the
/// horizontal velocity once per physics step; the forces are torques.
struct CarConfigInfo {
    std::string name;
    std::string carType;
    float maxSpeed = 20;
    float minSpeed = 0.6f;
    float acceleration = 0.5f;
    float deceleration = 0.4f;
    float reverseMaxSpeed = 10;
    float frontForce = 30;
    float backForce = 30;
    float bodyMass = 20;
    float frontWheelMass = 1;
    float behindWheelMass = 1;
    JointSuspension2DInfo jointSuspension2DFront{0.9f, 12, 90};
    JointSuspension2DInfo jointSuspension2DBehind{0.9f, 12, 90};

    CarConfigInfo() = default;
    explicit CarConfigInfo(std::string type) : name(type), carType(std::move(type)) {}
};
