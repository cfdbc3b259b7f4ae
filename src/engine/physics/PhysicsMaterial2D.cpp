#include "engine/physics/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

PhysicsMaterial2D::PhysicsMaterial2D(std::string name, float friction, float bounciness) : name_(std::move(name)) {
    SetFriction(friction);
    SetBounciness(bounciness);
}

void PhysicsMaterial2D::SetFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : kDefaultFriction;
    ++version_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::max(bounciness, 0.0f) : 0.0f;
    ++version_;
}

float PhysicsMaterial2D::CombineFriction(float a, float b) { return std::sqrt(a * b); }
float PhysicsMaterial2D::CombineBounciness(float a, float b) { return std::max(a, b); }

} // namespace engine
